// How the program answers while the simulated colour spectrum of the
// bridge-deck's zone 2 computes with Kriging at display ratio 10
// (3200 x 2400 pixels): a 10 ms timer on the GUI thread records how late
// each of its ticks comes, and Esc is timed until the computation has
// stopped. Offscreen, on the real chart widgets.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "SampleProjects.h"
#include "charts/CDrawView.h"
#include "charts/CDrawViewM.h"
#include "document/CCorvaneDoc.h"
#include "document/CorvanePrompts.h"
#include "render/RenderFonts.h"

namespace {

using corvane::DisplayItem;

class NoPrompts : public CorvanePrompts {
public:
    Answer Ask(const QString&, Buttons) override { return Answer::No; }
    void Message(const QString& text, Icon) override {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    }
    void CaptionedMessage(const QString&, const QString& text, Icon icon) override {
        Message(text, icon);
    }
    QString OpenFileName(const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&, const QString&,
                         bool) override {
        return {};
    }
    bool RunPointDialog(PointDialogData&) override { return false; }
    bool RunMemberDialog(corvane::MemberInfo&) override { return false; }
    bool RunCriteriaDialog(CriteriaDialogData&) override { return false; }
};

QApplication& App() {
    static int argc = 1;
    static char name[] = "chart_latency_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto a = std::make_unique<QApplication>(argc, argv);
        render::InstallFontSubstitutions();
        return a;
    }();
    return *app;
}

struct Session {
    NoPrompts prompts;
    CCorvaneDoc doc{prompts};
    std::unique_ptr<CDrawViewM> frame;

    Session() {
        for (auto& s : corvane::samples::MakeSampleProjects()) {
            if (s.fileName == "bridge-deck.xsy") {
                doc.ReplaceProject(std::move(s.project));
            }
        }
        doc.project().currentZone = 1;
        doc.project().zones[1].modeSimulated = 1;
        doc.project().header.displayScale[5] = 80;
        frame = std::make_unique<CDrawViewM>(doc);
        frame->SetMode(DisplayItem::SimulatedSpectrum);
        frame->resize(1000, 750);
        frame->show();
    }
};

// Runs the event loop as the program does (sleeping while there is no
// event) until `done` holds, looking every `pollMs`. A loop of
// processEvents calls would keep the GUI thread busy and take a core from
// the computation it waits for.
template <typename Done>
void RunEventLoopUntil(Done done, int pollMs) {
    if (done()) {
        return;
    }
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) {
            loop.quit();
        }
    });
    poll.start(pollMs);
    loop.exec();
}

// Ticks of a 10 ms timer while the event loop runs until `done`; returns
// each tick's lateness in ms.
template <typename Done>
std::vector<double> TimerLateness(Done done) {
    std::vector<double> late;
    QElapsedTimer clock;
    clock.start();
    qint64 due = 10;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        late.push_back(static_cast<double>(std::max<qint64>(0, now - due)));
        due = now + 10;
    });
    timer.start(10);
    RunEventLoopUntil(done, 5);
    return late;
}

void BM_LatencyWhileKrigingRatio10(benchmark::State& state) {
    App();
    for (auto _ : state) {
        Session s;
        CDrawView* chart = s.frame->chart();
        QElapsedTimer clock;
        clock.start();
        chart->Compute(CDrawView::kDataChanged);
        const std::vector<double> late = TimerLateness([&] { return !chart->IsComputing(); });
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        std::vector<double> sorted = late;
        std::sort(sorted.begin(), sorted.end());
        const double worst = sorted.empty() ? 0.0 : sorted.back();
        const double p99 = sorted.empty() ? 0.0 : sorted[sorted.size() * 99 / 100];
        state.counters["compute_seconds"] = seconds;
        state.counters["max_lateness_ms"] = worst;
        state.counters["p99_lateness_ms"] = p99;
        state.counters["ticks"] = static_cast<double>(late.size());
        std::fprintf(
            stderr,
            "Kriging ratio 10 in the chart: %.2f s to the image; timer lateness max %.1f ms, "
            "99th percentile %.1f ms over %zu ticks; image %dx%d\n",
            seconds, worst, p99, late.size(), chart->image().width(), chart->image().height());
    }
}

void BM_EscStopsKrigingRatio10(benchmark::State& state) {
    App();
    for (auto _ : state) {
        Session s;
        CDrawView* chart = s.frame->chart();
        chart->Compute(CDrawView::kDataChanged);
        QElapsedTimer wait;
        wait.start();
        RunEventLoopUntil([&] { return wait.elapsed() >= 500; }, 5);
        QElapsedTimer clock;
        clock.start();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &esc);
        RunEventLoopUntil([&] { return !chart->IsComputing(); }, 1);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.counters["esc_to_stop_ms"] = ms;
        std::fprintf(stderr, "Esc 0.5 s into the computation: stopped after %.1f ms\n", ms);
    }
}

BENCHMARK(BM_LatencyWhileKrigingRatio10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(BM_EscStopsKrigingRatio10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
