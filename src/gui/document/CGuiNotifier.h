#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/Notifier.h"

class CorvanePrompts;

// The program's answer to core flows that tell the user something in the
// middle of their work (the USB exchange, the serial engine): the message is
// shown through the prompts on the GUI thread, whichever thread notified.
//
// A worker is never held up: its message is queued and shown when the GUI
// thread gets to it. Messages are shown one after the other in the order
// they came, also when one arrives while another is still on screen. Post()
// queues a step behind them, so that an end notified after a message takes
// effect once the user has seen the message.
//
// Whoever starts workers that notify must join them before this goes away.
class CGuiNotifier : public QObject, public corvane::Notifier {
    Q_OBJECT
public:
    explicit CGuiNotifier(CorvanePrompts& prompts, QObject* parent = nullptr);

    // Any thread. On the GUI thread the message is shown before this returns
    // (or, while another message is on screen, right after that one).
    void Notify(const std::string& caption, const std::string& text,
                corvane::NotifyIcon icon) override;
    // Any thread: runs `step` on the GUI thread after every message notified
    // before it has been shown.
    void Post(std::function<void()> step);

private:
    void Enqueue(std::function<void()> step);
    // GUI thread: runs the queue in order; a nested call (from the event loop
    // of a message on screen) leaves the rest to the outer one.
    void Drain();

    CorvanePrompts& prompts_;
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool draining_ = false;
};
