#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

#include "document/CBackgroundJob.h"
#include "transfer/CDlgTransfer.h"

class CCorvaneDoc;
class QWidget;

// The data-transfer command (数据传输): after the save-changes question the
// project turns into a new untitled one, the transfer dialog reads the
// instrument, and what it brought replaces the zones. The import runs as a
// background job; a file it rejects leaves the project as it was. The
// transferred-data file is removed once the import has judged it.
class CDataTransferCommand : public QObject {
    Q_OBJECT
public:
    CDataTransferCommand(CCorvaneDoc& doc, QWidget* dialogParent);
    ~CDataTransferCommand() override;

    // Does nothing while the document is busy.
    void OnDataTransfer();

    // The USB device of the exchange; by default the instrument through
    // libusb, opened when a USB exchange starts.
    void SetUsbDeviceSource(CDlgTransfer::UsbDeviceSource source) {
        usbDevice_ = std::move(source);
    }
    // Where the transferred data go; by default the temporary directory's
    // transferred-data file.
    void SetFilePath(std::string path) { filePath_ = std::move(path); }
    bool ImportRunning() const { return import_.IsRunning(); }

private:
    std::string FilePath() const;
    void StartImport(const std::string& path);

    CCorvaneDoc& doc_;
    QPointer<QWidget> dialogParent_;
    CDlgTransfer::UsbDeviceSource usbDevice_;
    std::unique_ptr<corvane::Ch375Device> libusbDevice_;
    std::string filePath_;
    std::string importing_;
    CBackgroundJob import_;
};
