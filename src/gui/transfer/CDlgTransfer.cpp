#include "transfer/CDlgTransfer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "transfer/Ch375Device.h"
#include "transfer/SerialTransfer.h"
#include "transfer/TransferTexts.h"
#include "transfer/UsbExchange.h"

namespace {

const QString kIdleCaption = QStringLiteral("数据传输设置");
constexpr int kPortCount = 8;

}  // namespace

CDlgTransfer::CDlgTransfer(CorvanePrompts& prompts, UsbDeviceSource usbDevice, std::string filePath,
                           QWidget* parent)
    : QDialog(parent),
      usbDevice_(std::move(usbDevice)),
      filePath_(std::move(filePath)),
      notifier_(prompts),
      port_(notifier_),
      receiver_(*this, notifier_, file_) {
    setWindowTitle(kIdleCaption);

    portType_ = new QComboBox(this);
    portType_->setObjectName(QStringLiteral("portTypeBox"));
    portType_->addItems({QStringLiteral("USB"), QStringLiteral("串口")});
    portLabel_ = new QLabel(QStringLiteral("端口号："), this);
    portNumber_ = new QComboBox(this);
    portNumber_->setObjectName(QStringLiteral("portNumberBox"));
    // Every number is listed, with or without a device behind it: an empty
    // one fails when it is opened. The tip names the device it stands for.
    const std::vector<std::string> devices = corvane::CSerialPort::SerialDevices();
    for (int n = 1; n <= kPortCount; ++n) {
        portNumber_->addItem(QStringLiteral("COM%1").arg(n));
        const std::string path = corvane::CSerialPort::PortDevicePath(n, devices);
        portNumber_->setItemData(
            n - 1, path.empty() ? QStringLiteral("没有设备") : QString::fromStdString(path),
            Qt::ToolTipRole);
    }

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("blockProgress"));
    progress_->setFormat(QStringLiteral("%v / %m"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->hide();

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("端口类型："), this), 0, 0);
    grid->addWidget(portType_, 0, 1);
    grid->addWidget(portLabel_, 1, 0);
    grid->addWidget(portNumber_, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(progress_);
    layout->addWidget(separator);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    timer1_.setSingleShot(true);
    connect(&timer1_, &QTimer::timeout, this, &CDlgTransfer::OnTimer1);
    connect(portType_, &QComboBox::currentIndexChanged, this, &CDlgTransfer::OnPortTypeChanged);
    // OK starts the exchange; the exchange ends the dialog itself.
    connect(ok_, &QPushButton::clicked, this, &CDlgTransfer::OnStart);
    connect(cancel_, &QPushButton::clicked, this, &CDlgTransfer::reject);
    OnPortTypeChanged();
}

CDlgTransfer::~CDlgTransfer() {
    // An exchange still running is broken off, and what it wrote is never
    // imported.
    const bool interrupted = state_ != State::Idle;
    timer1_.stop();
    port_.ClosePort();
    file_.Close();
    exchange_.reset();
    if (interrupted) {
        RemoveFileOfAnEndedExchange();
    }
}

void CDlgTransfer::OnPortTypeChanged() {
    const bool serial = portType_->currentIndex() != kUsb;
    portLabel_->setEnabled(serial);
    portNumber_->setEnabled(serial);
    portNumber_->setCurrentIndex(serial ? 0 : -1);
}

void CDlgTransfer::BackToIdle() {
    state_ = State::Idle;
    setWindowTitle(kIdleCaption);
    ok_->setEnabled(true);
    portType_->setEnabled(true);
    const bool serial = portType_->currentIndex() != kUsb;
    portLabel_->setEnabled(serial);
    portNumber_->setEnabled(serial);
}

void CDlgTransfer::OnStart() {
    if (state_ != State::Idle) {
        return;
    }
    ok_->setEnabled(false);
    portType_->setEnabled(false);
    portNumber_->setEnabled(false);
    if (portType_->currentIndex() == kSerial) {
        StartSerial();
    } else {
        StartUsb();
    }
}

// ---- serial ----

void CDlgTransfer::StartSerial() {
    const int portnr = portNumber_->currentIndex() + 1;
    if (!port_.OpenPort(this, portnr, 19200, 'N', 8, 1, corvane::EV_RXCHAR | corvane::EV_RXFLAG,
                        512)) {
        const std::string why = port_.OpenError();
        port_.ClosePort();
        notifier_.Notify(corvane::kAppCaption,
                         std::string(corvane::kSerialConnectFailedText) + "\n" + why,
                         corvane::NotifyIcon::Warning);
        BackToIdle();
        return;
    }
    port_.StartMonitor();
    state_ = State::Serial;
    setWindowTitle(QString::fromUtf8(corvane::kTransferringText));
    receiver_.Reset(portnr);
    RestartTimer1(corvane::SerialFrameReceiver::kFirstTimeout);
    const char* request = corvane::SerialTransfer::kRequest;
    port_.SendToPort(reinterpret_cast<const std::uint8_t*>(request), std::strlen(request), false);
    // No byte of the answer can be dispatched before this returns to the
    // event loop, so the file is there for the first one.
    if (!file_.Create(filePath_)) {
        StopSerial();
        notifier_.Notify(corvane::kAppCaption, file_.FailureText(corvane::kTempFileInitFailedText),
                         corvane::NotifyIcon::Warning);
        BackToIdle();
    }
}

void CDlgTransfer::StopSerial() {
    timer1_.stop();
    port_.ClosePort();
    file_.Discard();
}

void CDlgTransfer::OnTimer1() {
    if (state_ != State::Serial) {
        return;
    }
    StopSerial();
    state_ = State::Idle;
    notifier_.Notify(corvane::kAppCaption, corvane::kSerialTransferFailedText,
                     corvane::NotifyIcon::Warning);
    QDialog::reject();
}

long CDlgTransfer::OnPortMessage(unsigned message, unsigned wParam, long lParam) {
    if (message == corvane::WM_PORT_RXCHAR && state_ == State::Serial) {
        return receiver_.OnRxChar(wParam, lParam);
    }
    return 0;
}

void CDlgTransfer::PortMessagePending() {
    // Monitor thread: the GUI thread takes the byte when it gets to it.
    QMetaObject::invokeMethod(
        this, [this] { port_.DispatchMessages(std::chrono::milliseconds(0)); },
        Qt::QueuedConnection);
}

void CDlgTransfer::RestartTimer1(std::chrono::milliseconds period) {
    timer1_.start(period);
}

void CDlgTransfer::StopTimer1() {
    timer1_.stop();
}

void CDlgTransfer::SendAck(const std::uint8_t* data, std::size_t length) {
    port_.SendToPort(data, length, true);
}

void CDlgTransfer::EndTransferOk() {
    // The receiver has closed the file; the monitor, waiting for this byte
    // to be handled, sees the shutdown and ends.
    port_.ClosePort();
    state_ = State::Idle;
    accept();
}

void CDlgTransfer::EndTransferFailed() {
    // The receiver has told the user and removed the file: nothing to import.
    port_.ClosePort();
    state_ = State::Idle;
    QDialog::reject();
}

// ---- USB ----

void CDlgTransfer::StartUsb() {
    exchange_ = std::make_unique<corvane::UsbExchange>(usbDevice_(), notifier_, filePath_);
    exchange_->SetBlockProgress([this](int saved, int announced) {
        QMetaObject::invokeMethod(
            this, [this, saved, announced] { ShowBlocks(saved, announced); }, Qt::QueuedConnection);
    });
    progress_->setRange(0, 1);
    progress_->setValue(0);
    // The worker's end comes behind the messages it gave on its way.
    if (!exchange_->Start([this] { notifier_.Post([this] { OnUsbEnd(); }); })) {
        exchange_.reset();
        BackToIdle();
        return;
    }
    state_ = State::Usb;
    progress_->show();
    setWindowTitle(QString::fromUtf8(corvane::kTransferringText));
}

void CDlgTransfer::ShowBlocks(int saved, int announced) {
    if (state_ == State::Usb && announced > 0) {
        progress_->setRange(0, announced);
        progress_->setValue(saved);
    }
}

void CDlgTransfer::OnUsbEnd() {
    if (!exchange_) {
        return;
    }
    exchange_->Finish();
    // A cancelled exchange, or one whose file could not be written, has
    // removed the file: there is nothing to import.
    const bool cancelled = state_ == State::CancellingUsb;
    const bool nothingToImport = cancelled || exchange_->FileFailed();
    exchange_.reset();
    state_ = State::Idle;
    cancel_->setEnabled(true);
    if (cancelled) {
        RemoveFileOfAnEndedExchange();
    }
    if (nothingToImport) {
        QDialog::reject();
    } else {
        accept();
    }
}

// ---- ends ----

void CDlgTransfer::RemoveFileOfAnEndedExchange() {
    std::error_code ec;
    std::filesystem::remove(filePath_, ec);
}

void CDlgTransfer::reject() {
    switch (state_) {
        case State::Idle:
            QDialog::reject();
            break;
        case State::Serial:
            StopSerial();
            state_ = State::Idle;
            QDialog::reject();
            break;
        case State::Usb:
            state_ = State::CancellingUsb;
            cancel_->setEnabled(false);
            exchange_->RequestCancel();
            break;
        case State::CancellingUsb:
            break;
    }
}
