#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "document/CGuiNotifier.h"
#include "transfer/CSerialPort.h"
#include "transfer/SerialFrameReceiver.h"
#include "transfer/TransferFile.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class CorvanePrompts;

namespace corvane {
class Ch375Device;
class UsbExchange;
}  // namespace corvane

// The dialog "数据传输设置": reads everything the instrument holds, over USB
// or a serial port, into the transferred-data file. It ends with OK when an
// exchange has run (over USB also when it broke off: the import judges the
// file) and with Cancel on the serial time-out, when the file could not be
// written, or when the user cancels; after a Cancel no partial file is left.
//
// Threads, and who touches what:
// - The GUI thread owns the controls, the serial frame receiver, timer 1,
//   the serial line's opening and closing, and every end of the dialog.
// - The serial engine's monitor thread reads the line. Each byte is handed
//   over through PortMessagePending: a queued call makes the GUI thread
//   dispatch it to the receiver while the monitor waits for that byte only.
// - The USB exchange's worker reads the instrument and writes the file. Its
//   messages, its block progress and its end reach the GUI thread through
//   queued calls (its end behind its messages, through the notifier). The
//   GUI thread never waits for it: a cancel aborts the pending transfer and
//   the dialog ends when the worker's end arrives, which joins it at once.
//   Only destruction during an exchange waits for the worker.
class CDlgTransfer : public QDialog,
                     private corvane::SerialPortOwner,
                     private corvane::SerialFrameHost {
    Q_OBJECT
public:
    // Port types, the index of the port-type box.
    enum PortType { kUsb = 0, kSerial = 1 };
    // The CH375 device the USB exchange drives; asked for when an exchange
    // starts, and kept by its provider.
    using UsbDeviceSource = std::function<corvane::Ch375Device&()>;

    CDlgTransfer(CorvanePrompts& prompts, UsbDeviceSource usbDevice, std::string filePath,
                 QWidget* parent = nullptr);
    ~CDlgTransfer() override;

    const std::string& FilePath() const { return filePath_; }
    bool Transferring() const { return state_ != State::Idle; }

    QComboBox* portTypeBox() const { return portType_; }
    QComboBox* portNumberBox() const { return portNumber_; }
    QLabel* portNumberLabel() const { return portLabel_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* blockProgress() const { return progress_; }

public slots:
    // Cancel, Esc and closing the window: during an exchange it is broken
    // off first, and the dialog ends once the line is closed or the USB
    // worker has ended.
    void reject() override;

private:
    enum class State { Idle, Serial, Usb, CancellingUsb };

    void OnPortTypeChanged();
    void OnStart();
    void StartSerial();
    void StartUsb();
    void OnUsbEnd();
    void OnTimer1();
    void ShowBlocks(int saved, int announced);
    // Back to idle after a start failure: the controls that the port type
    // allows are enabled again.
    void BackToIdle();
    // Closes the line and the file; the partial file is removed.
    void StopSerial();
    // A USB exchange removes its file when it is cancelled, but one that had
    // ended on its own just before the cancel reached it has left it.
    void RemoveFileOfAnEndedExchange();

    // SerialPortOwner, SerialFrameHost
    long OnPortMessage(unsigned message, unsigned wParam, long lParam) override;
    void PortMessagePending() override;
    void RestartTimer1(std::chrono::milliseconds period) override;
    void StopTimer1() override;
    void SendAck(const std::uint8_t* data, std::size_t length) override;
    void EndTransferOk() override;
    void EndTransferFailed() override;

    UsbDeviceSource usbDevice_;
    std::string filePath_;
    CGuiNotifier notifier_;
    corvane::TransferFile file_;
    corvane::CSerialPort port_;
    corvane::SerialFrameReceiver receiver_;
    QTimer timer1_;
    std::unique_ptr<corvane::UsbExchange> exchange_;
    State state_ = State::Idle;

    QComboBox* portType_ = nullptr;
    QLabel* portLabel_ = nullptr;
    QComboBox* portNumber_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
