#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "FileSizeLimit.h"
#include "GuiTestSupport.h"
#include "TransferTestProjects.h"
#include "app/CommandIds.h"
#include "transfer/CDataTransferCommand.h"
#include "transfer/CDlgTransfer.h"
#include "transfer/InstrumentImage.h"
#include "transfer/SerialInstrumentSimulator.h"
#include "transfer/SimulatedCh375Device.h"
#include "transfer/TransferTexts.h"
#include "workspace/CWorkSpaceView.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;
using Answer = CorvanePrompts::Answer;
using Icon = CorvanePrompts::Icon;
using corvane::SerialInstrumentSimulator;
using corvane::SimulatedCh375Device;

bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// The worst lateness of the event loop that still counts as "never
// blocked". Generous, so that it holds on a loaded machine; a GUI thread
// that waited for the instrument would be late by the transfer's length.
constexpr qint64 kBlockedMs = 150;

// Records how late a short timer fires while it lives: the event loop's
// worst latency over that time, nested loops (the modal dialog) included.
class LoopLatencyProbe {
public:
    LoopLatencyProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kTickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            worst_ = std::max(worst_, now - last_ - kTickMs);
            last_ = now;
            ++ticks_;
        });
        clock_.start();
        timer_.start();
    }
    // The timer fires twice more first, so that a hold-up just before
    // counts too.
    qint64 WorstMs() {
        const int ticks = ticks_;
        WaitUntil([&] { return ticks_ >= ticks + 2; }, 1000);
        return worst_;
    }

private:
    static constexpr int kTickMs = 5;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
    int ticks_ = 0;
};

int ThreadCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

corvane::InstrumentImage ImageOf(const corvane::Project& project) {
    corvane::InstrumentImage image;
    EXPECT_TRUE(corvane::InstrumentImage::FromProject(project, image));
    return image;
}

int BlocksOf(std::size_t bytes) {
    return static_cast<int>((bytes + 63) / 64);
}

// Blocks the exchange saves: the directory (16 N + 16 bytes) and the point
// data (6 S + 6 bytes).
int AnnouncedBlocks(const corvane::Project& p) {
    std::size_t points = 0;
    for (const corvane::ZoneRecord& z : p.zones) {
        points += z.points.size();
    }
    return BlocksOf(16 * p.zones.size() + 16) + BlocksOf(6 * points + 6);
}

void ClickOk(CDlgTransfer& d) {
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
}

void StartUsb(CDlgTransfer& d) {
    d.portTypeBox()->setCurrentIndex(CDlgTransfer::kUsb);
    ClickOk(d);
}

void StartSerial(CDlgTransfer& d, int portnr) {
    d.portTypeBox()->setCurrentIndex(CDlgTransfer::kSerial);
    d.portNumberBox()->setCurrentIndex(portnr - 1);
    ClickOk(d);
}

// Sets an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name) { qputenv(name, value); }
    ~ScopedEnv() { qunsetenv(name_); }

private:
    const char* name_;
};

class TransferTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UseFile("QMT_TemDataFile.tem");
        threadsBefore = ThreadCount();
    }
    CDataTransferCommand* command() const { return shell->dataTransfer(); }

    void UseFile(const QString& relative) {
        filePath = (dir.path() + QLatin1Char('/') + relative).toStdString();
        command()->SetFilePath(filePath);
    }
    void UseDevice(SimulatedCh375Device& device) {
        command()->SetUsbDeviceSource([&device]() -> corvane::Ch375Device& { return device; });
    }

    // Runs the data-transfer command; `drive` gets the dialog once it is on
    // screen, inside its modal loop. Returns the dialog's result (-1 when no
    // dialog came) after the import, if any, has ended.
    int RunCommand(const std::function<void(CDlgTransfer&)>& drive) {
        int result = -1;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CDlgTransfer*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                return;
            }
            poll.stop();
            QObject::connect(dialog, &QDialog::finished, [&result](int r) { result = r; });
            drive(*dialog);
        });
        poll.start();
        frame()->ExecuteCommand(cmd::kDataTransfer);
        poll.stop();
        EXPECT_TRUE(WaitUntil([&] { return !command()->ImportRunning(); }));
        return result;
    }

    // No file, no thread, and the event loop was never held up.
    void ExpectCleanEnd(LoopLatencyProbe& probe) {
        EXPECT_FALSE(std::filesystem::exists(filePath)) << "the transferred-data file is left";
        EXPECT_TRUE(WaitUntil([&] { return ThreadCount() <= threadsBefore; }, 2000))
            << ThreadCount() << " threads, " << threadsBefore << " before the transfer";
        const qint64 worst = probe.WorstMs();
        EXPECT_LT(worst, kBlockedMs) << "the event loop was held up";
        std::printf("[ figures  ] event loop at worst %lld ms late\n",
                    static_cast<long long>(worst));
    }

    // The zones of the project on screen are those of `before`.
    void ExpectZonesOf(const corvane::Project& before) {
        ASSERT_EQ(project().ZoneCount(), before.ZoneCount());
        for (std::size_t k = 0; k < before.zones.size(); ++k) {
            EXPECT_EQ(project().zones[k].zoneName.Utf8(), before.zones[k].zoneName.Utf8());
            EXPECT_EQ(project().zones[k].points, before.zones[k].points) << k;
        }
    }

    // What the user sees after a good transfer: the source's zones in a new,
    // modified, untitled project, listed and selected.
    void ExpectTransferred(const corvane::Project& source) {
        corvane::testing::ExpectSameTransferredZones(source, project());
        EXPECT_TRUE(doc()->PathName().isEmpty());
        EXPECT_TRUE(doc()->IsModified());
        EXPECT_EQ(frame()->windowTitle(), QStringLiteral("锈蚀数据[*] - Halvik电磁法检测分析软件"));
        EXPECT_EQ(doc()->currentZone(), 0);
        EXPECT_EQ(frame()->memberNameBox()->text(), QString()) << "the header is reset";
        QTreeWidget* list = frame()->workSpace()->zoneList();
        ASSERT_EQ(list->topLevelItemCount(), source.ZoneCount());
        EXPECT_EQ(list->topLevelItem(1)->text(1),
                  QString::fromStdString(source.zones[1].zoneName.Utf8()));
    }

    std::string filePath;
    int threadsBefore = 0;
};

TEST_F(TransferTest, UsbTransferReplacesTheProjectAndShowsBlockProgress) {
    OpenSample();
    const corvane::Project source = corvane::testing::TransferableProject();
    SimulatedCh375Device device(ImageOf(source));
    UseDevice(device);
    LoopLatencyProbe probe;
    std::vector<int> progress;
    int progressMaximum = 0;
    bool usbControls = false;
    const int result = RunCommand([&](CDlgTransfer& d) {
        QObject::connect(d.blockProgress(), &QProgressBar::valueChanged, [&](int v) {
            progress.push_back(v);
            progressMaximum = d.blockProgress()->maximum();
        });
        usbControls = !d.portNumberBox()->isEnabled() && d.portNumberBox()->currentIndex() == -1;
        StartUsb(d);
        EXPECT_TRUE(d.Transferring()) << "the exchange runs on its worker, not inside the click";
        EXPECT_EQ(d.windowTitle(), QStringLiteral("正在传输，请稍候..."));
        EXPECT_FALSE(d.okButton()->isEnabled());
        EXPECT_FALSE(d.portTypeBox()->isEnabled());
    });
    EXPECT_TRUE(usbControls) << "USB needs no port number";
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(prompts.messages, std::vector<QString>{QStringLiteral("传输完成")});
    ExpectTransferred(source);
    EXPECT_TRUE(device.GoodbyeReceived());
    EXPECT_FALSE(device.IsOpen());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progressMaximum, AnnouncedBlocks(source));
    EXPECT_EQ(progress.back(), AnnouncedBlocks(source)) << "blocks saved of blocks announced";
    ExpectCleanEnd(probe);
}

TEST_F(TransferTest, SerialTransferThroughCom1ReadsThePseudoTerminal) {
    const corvane::Project source = corvane::testing::TransferableProject();
    // Stray bytes before the frame, a broken sync pair among them, never
    // reach the file.
    const std::vector<std::vector<std::uint8_t>> garbageCases = {{}, {'Q', 'x', 0, 'M', 'Q'}};
    for (const auto& garbage : garbageCases) {
        SCOPED_TRACE(garbage.size());
        doc()->SetModifiedFlag(false);
        OpenSample();
        prompts.messages.clear();
        SerialInstrumentSimulator::Faults faults;
        faults.garbage = garbage;
        SerialInstrumentSimulator instrument(ImageOf(source).SerialFrame(), faults);
        ASSERT_TRUE(instrument.Open());
        instrument.Start();
        ScopedEnv com1("CORVANE_COM1", QByteArray::fromStdString(instrument.DevicePath()));
        LoopLatencyProbe probe;
        QString com1Tip;
        const int result = RunCommand([&](CDlgTransfer& d) {
            d.portTypeBox()->setCurrentIndex(CDlgTransfer::kSerial);
            EXPECT_TRUE(d.portNumberBox()->isEnabled());
            EXPECT_TRUE(d.portNumberLabel()->isEnabled());
            EXPECT_EQ(d.portNumberBox()->currentText(), QStringLiteral("COM1"));
            EXPECT_EQ(d.portNumberBox()->count(), 8);
            EXPECT_EQ(d.portNumberBox()->itemText(7), QStringLiteral("COM8"));
            com1Tip = d.portNumberBox()->itemData(0, Qt::ToolTipRole).toString();
            StartSerial(d, 1);
            // The bytes come through the event loop, not inside the click.
            EXPECT_TRUE(d.Transferring());
            EXPECT_EQ(d.windowTitle(), QStringLiteral("正在传输，请稍候..."));
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(com1Tip, QString::fromStdString(instrument.DevicePath()));
        EXPECT_EQ(prompts.messages, std::vector<QString>{QStringLiteral("传输完成")});
        ExpectTransferred(source);
        EXPECT_TRUE(WaitUntil([&] { return instrument.Acks() == 1; }, 2000));
        instrument.Stop();
        const std::vector<std::uint8_t> sent = instrument.Received();
        EXPECT_EQ(std::string(sent.begin(), sent.end()), "QMT1.0ok");
        ExpectCleanEnd(probe);
    }
}

TEST_F(TransferTest, SerialFaultsTimeOutWithTheirMessageAndKeepTheProject) {
    const corvane::Project source = corvane::testing::TransferableProject();
    const std::vector<std::uint8_t> frame = ImageOf(source).SerialFrame();
    struct Case {
        const char* name;
        SerialInstrumentSimulator::Faults faults;
    };
    Case cases[2] = {{"no answer", {}}, {"frame cut short", {}}};
    cases[0].faults.noAnswer = true;
    cases[1].faults.sendOnly = 40;
    OpenSample();
    const corvane::Project before = project();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        SerialInstrumentSimulator instrument(frame, c.faults);
        ASSERT_TRUE(instrument.Open());
        instrument.Start();
        ScopedEnv com1("CORVANE_COM1", QByteArray::fromStdString(instrument.DevicePath()));
        LoopLatencyProbe probe;
        EXPECT_EQ(RunCommand([](CDlgTransfer& d) { StartSerial(d, 1); }), QDialog::Rejected);
        EXPECT_EQ(prompts.messages,
                  std::vector<QString>{QStringLiteral("传输失败，请检查设备连接情况！")});
        ExpectZonesOf(before);
        EXPECT_EQ(instrument.Acks(), 0);
        instrument.Stop();
        ExpectCleanEnd(probe);
    }
}

TEST_F(TransferTest, UnpluggedInstrumentEndsInTheReceiveErrorAndKeepsTheProject) {
    const corvane::Project source = corvane::testing::TransferableProject();
    // Blocks answered before the last block that carries points: block 0,
    // the one extra directory block, the saved directory blocks and the
    // discarded one, then the point data up to that block.
    const int zones = source.ZoneCount();
    std::size_t points = 0;
    for (const corvane::ZoneRecord& z : source.zones) {
        points += z.points.size();
    }
    const int beforeData = 1 + (zones - 3 + 3) / 4 + BlocksOf(16 * zones + 16) + 1;
    const int lastPointBlock = beforeData + static_cast<int>((6 * points - 1) / 64);
    const QString receiveError = QString::fromUtf8(corvane::kReceiveErrorText);
    const struct {
        int unplugAfter;
        std::vector<QString> messages;
    } cases[] = {
        {0, {QString::fromUtf8(corvane::kEndpointSendFailedText), receiveError}},
        {1, {receiveError}},
        {lastPointBlock, {receiveError}},
    };
    OpenSample();
    const corvane::Project before = project();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unplugAfter);
        prompts.messages.clear();
        prompts.captioned.clear();
        SimulatedCh375Device::Faults faults;
        faults.unplugAfterBlocks = c.unplugAfter;
        SimulatedCh375Device device(ImageOf(source), faults);
        UseDevice(device);
        LoopLatencyProbe probe;
        // A broken exchange still ends with OK: the import judges the file.
        EXPECT_EQ(RunCommand(StartUsb), QDialog::Accepted);
        EXPECT_EQ(prompts.messages, c.messages);
        if (c.unplugAfter == 0) {
            ASSERT_EQ(prompts.captioned.size(), 1u);
            EXPECT_EQ(prompts.captioned[0].caption, QStringLiteral("DEBUG372"));
            EXPECT_EQ(prompts.captioned[0].icon, Icon::Error);
        }
        ExpectZonesOf(before);
        EXPECT_FALSE(device.IsOpen());
        ExpectCleanEnd(probe);
    }
}

TEST_F(TransferTest, StartFailuresTellAndReenableTheControls) {
    struct Case {
        const char* name;
        int portType;
        int portnr;
        SimulatedCh375Device::Faults faults;
        const char* file;
        const char* text;
        const char* caption;
        Icon icon;
    };
    std::vector<Case> cases = {
        {"USB open fails",
         CDlgTransfer::kUsb,
         0,
         {},
         "QMT_TemDataFile.tem",
         corvane::kOpenDeviceFailedText,
         corvane::kUsbCaption,
         Icon::Error},
        {"USB device cannot be named",
         CDlgTransfer::kUsb,
         0,
         {},
         "QMT_TemDataFile.tem",
         corvane::kCannotOpenDeviceText,
         corvane::kUsbCaption,
         Icon::Error},
        {"USB file cannot be made",
         CDlgTransfer::kUsb,
         0,
         {},
         "missing/QMT_TemDataFile.tem",
         corvane::kTempFileInitFailedText,
         corvane::kAppCaption,
         Icon::Warning},
        {"serial port without a device",
         CDlgTransfer::kSerial,
         2,
         {},
         "QMT_TemDataFile.tem",
         corvane::kSerialConnectFailedText,
         corvane::kAppCaption,
         Icon::Warning},
        {"serial file cannot be made",
         CDlgTransfer::kSerial,
         1,
         {},
         "missing/QMT_TemDataFile.tem",
         corvane::kTempFileInitFailedText,
         corvane::kAppCaption,
         Icon::Warning},
    };
    cases[0].faults.failOpen = true;
    cases[1].faults.noDeviceName = true;
    // COM1 is a line without an instrument behind it, COM2 names nothing.
    corvane::PseudoTerminal line;
    ASSERT_TRUE(line.Open());
    ScopedEnv com1("CORVANE_COM1", QByteArray::fromStdString(line.SlavePath()));
    ScopedEnv com2("CORVANE_COM2", QByteArray("/dev/corvane-no-such-port"));
    OpenSample();
    const corvane::Project before = project();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        prompts.captioned.clear();
        UseFile(QString::fromUtf8(c.file));
        SimulatedCh375Device device(ImageOf(before), c.faults);
        UseDevice(device);
        const bool serial = c.portType == CDlgTransfer::kSerial;
        LoopLatencyProbe probe;
        const int result = RunCommand([&](CDlgTransfer& d) {
            if (serial) {
                StartSerial(d, c.portnr);
            } else {
                StartUsb(d);
            }
            EXPECT_FALSE(d.Transferring());
            EXPECT_EQ(d.windowTitle(), QStringLiteral("数据传输设置"));
            EXPECT_TRUE(d.okButton()->isEnabled());
            EXPECT_TRUE(d.portTypeBox()->isEnabled());
            EXPECT_EQ(d.portNumberBox()->isEnabled(), serial);
            QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        ASSERT_EQ(prompts.captioned.size(), 1u);
        // The reason, when there is one, follows on a line of its own.
        EXPECT_EQ(prompts.captioned[0].text.section(QLatin1Char('\n'), 0, 0),
                  QString::fromUtf8(c.text));
        EXPECT_EQ(prompts.captioned[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(prompts.captioned[0].icon, c.icon);
        EXPECT_FALSE(device.IsOpen());
        ExpectZonesOf(before);
        ExpectCleanEnd(probe);
    }
}

TEST_F(TransferTest, AFileThatCannotBeWrittenEndsWithoutImport) {
    const corvane::Project source = corvane::testing::TransferableProject();
    OpenSample();
    const corvane::Project before = project();
    for (const int portType : {CDlgTransfer::kUsb, CDlgTransfer::kSerial}) {
        SCOPED_TRACE(portType);
        prompts.messages.clear();
        SimulatedCh375Device device(ImageOf(source));
        UseDevice(device);
        SerialInstrumentSimulator instrument(ImageOf(source).SerialFrame());
        ASSERT_TRUE(instrument.Open());
        instrument.Start();
        ScopedEnv com1("CORVANE_COM1", QByteArray::fromStdString(instrument.DevicePath()));
        LoopLatencyProbe probe;
        int result = -1;
        {
            corvane::testing::FileSizeLimit limit(20);
            result = RunCommand([portType](CDlgTransfer& d) {
                portType == CDlgTransfer::kUsb ? StartUsb(d) : StartSerial(d, 1);
            });
        }
        EXPECT_EQ(result, QDialog::Rejected);
        ASSERT_EQ(prompts.messages.size(), 1u) << "the write error alone";
        EXPECT_EQ(prompts.messages[0].section(QLatin1Char('\n'), 0, 0),
                  QString::fromUtf8(corvane::kTempFileWriteFailedText));
        ExpectZonesOf(before);
        EXPECT_EQ(instrument.Acks(), 0);
        instrument.Stop();
        ExpectCleanEnd(probe);
    }
}

TEST_F(TransferTest, CancelOrCloseDuringAUsbExchangeEndsItPromptly) {
    const corvane::Project source = corvane::testing::TransferableProject();
    const struct {
        const char* name;
        std::function<void(CDlgTransfer&)> stop;
    } cases[] = {
        {"Cancel", [](CDlgTransfer& d) { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); }},
        {"window closed", [](CDlgTransfer& d) { d.close(); }},
    };
    OpenSample();
    const corvane::Project before = project();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        SimulatedCh375Device::Faults faults;
        faults.delay = 40ms;
        SimulatedCh375Device device(ImageOf(source), faults);
        UseDevice(device);
        LoopLatencyProbe probe;
        QElapsedTimer clock;
        qint64 tookMs = -1;
        bool endedInsideTheRequest = false;
        const int result = RunCommand([&](CDlgTransfer& d) {
            StartUsb(d);
            // In the middle: a block saved, the next one awaited.
            ASSERT_TRUE(
                WaitUntil([&] { return d.blockProgress()->value() >= 1 && device.ReadPending(); }));
            QObject::connect(&d, &QDialog::finished, [&] { tookMs = clock.elapsed(); });
            clock.start();
            c.stop(d);
            endedInsideTheRequest = tookMs >= 0;
        });
        EXPECT_EQ(result, QDialog::Rejected);
        // The GUI thread did not wait for the worker: the end came later,
        // through the event loop.
        EXPECT_FALSE(endedInsideTheRequest);
        EXPECT_GE(tookMs, 0);
        EXPECT_LT(tookMs, 200) << "the exchange is broken off at once";
        std::printf("[ figures  ] %s: dialog ended %lld ms after the request\n", c.name,
                    static_cast<long long>(tookMs));
        EXPECT_TRUE(prompts.messages.empty()) << "a cancel is not news";
        EXPECT_FALSE(device.IsOpen());
        EXPECT_FALSE(device.GoodbyeReceived());
        ExpectZonesOf(before);
        ExpectCleanEnd(probe);
    }
}

TEST_F(TransferTest, SaveQuestionComesFirstAndTheProjectBecomesUntitled) {
    OpenSample();
    const corvane::Project before = project();
    const QString path = doc()->PathName();
    bool dialogShown = false;
    auto cancelDialog = [&](CDlgTransfer& d) {
        dialogShown = true;
        d.reject();
    };

    // Cancel: nothing happens.
    doc()->SetModifiedFlag(true);
    prompts.answers = {Answer::Cancel};
    EXPECT_EQ(RunCommand(cancelDialog), -1);
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0], QStringLiteral("将改动保存到 ") +
                                        QDir::toNativeSeparators(path) + QStringLiteral("？"));
    EXPECT_EQ(doc()->PathName(), path);
    EXPECT_TRUE(doc()->IsModified());

    // No: the dialog runs; cancelled, it leaves the zones of a new, untitled project.
    prompts.answers = {Answer::No};
    EXPECT_EQ(RunCommand(cancelDialog), QDialog::Rejected);
    EXPECT_TRUE(dialogShown);
    ExpectZonesOf(before);
    EXPECT_TRUE(doc()->PathName().isEmpty());
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("锈蚀数据[*] - Halvik电磁法检测分析软件"));

    // Yes on an untitled project asks for a name; without one the transfer
    // does not run, since it would replace the unsaved zones.
    doc()->SetModifiedFlag(true);
    dialogShown = false;
    prompts.answers = {Answer::Yes};
    EXPECT_EQ(RunCommand(cancelDialog), -1);
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(prompts.questions.back(), QStringLiteral("将改动保存到 锈蚀数据？"));
    const QString saved = dir.path() + QStringLiteral("/saved.xsy");
    prompts.answers = {Answer::Yes};
    prompts.fileNames = {saved};
    EXPECT_EQ(RunCommand(cancelDialog), QDialog::Rejected);
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(QFileInfo::exists(saved));

    // Busy: the command stays on the menu but does nothing.
    dialogShown = false;
    doc()->SetBusy(true);
    EXPECT_TRUE(frame()->FindAction(cmd::kDataTransfer)->isEnabled());
    EXPECT_EQ(RunCommand(cancelDialog), -1);
    EXPECT_FALSE(dialogShown);
    doc()->SetBusy(false);
}

TEST_F(TransferTest, EmptyInstrumentLeavesAnEmptyProject) {
    OpenSample();
    SimulatedCh375Device device(ImageOf(corvane::Project{}));
    UseDevice(device);
    EXPECT_EQ(RunCommand(StartUsb), QDialog::Accepted);
    EXPECT_EQ(prompts.messages, std::vector<QString>{QStringLiteral("当前工程总数为0")});
    EXPECT_EQ(project().ZoneCount(), 0);
    EXPECT_EQ(doc()->currentZone(), -1);
    EXPECT_FALSE(doc()->IsModified()) << "nothing to save";
    EXPECT_EQ(frame()->workSpace()->zoneList()->topLevelItemCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(filePath));
}

}  // namespace
}  // namespace guitest
