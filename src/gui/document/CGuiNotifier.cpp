#include "document/CGuiNotifier.h"

#include <QThread>

#include "document/CorvanePrompts.h"
#include "platform/SystemErrorText.h"

namespace {

CorvanePrompts::Icon PromptIcon(corvane::NotifyIcon icon) {
    switch (icon) {
        case corvane::NotifyIcon::Warning:
            return CorvanePrompts::Icon::Warning;
        case corvane::NotifyIcon::Error:
            return CorvanePrompts::Icon::Error;
        case corvane::NotifyIcon::Question:
            return CorvanePrompts::Icon::Question;
        case corvane::NotifyIcon::Information:
            break;
    }
    return CorvanePrompts::Icon::Information;
}

}  // namespace

CGuiNotifier::CGuiNotifier(CorvanePrompts& prompts, QObject* parent)
    : QObject(parent), prompts_(prompts) {}

void CGuiNotifier::Notify(const std::string& caption, const std::string& text,
                          corvane::NotifyIcon icon) {
    // A reason from the system that comes with the message is shown in the
    // user's language like the message itself.
    Enqueue([this, caption = QString::fromStdString(caption),
             text = QString::fromStdString(corvane::LocalizeSystemErrors(text)),
             icon = PromptIcon(icon)] { prompts_.CaptionedMessage(caption, text, icon); });
}

void CGuiNotifier::Post(std::function<void()> step) {
    Enqueue(std::move(step));
}

void CGuiNotifier::Enqueue(std::function<void()> step) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(step));
    }
    if (QThread::currentThread() == thread()) {
        Drain();
    } else {
        QMetaObject::invokeMethod(this, &CGuiNotifier::Drain, Qt::QueuedConnection);
    }
}

void CGuiNotifier::Drain() {
    if (draining_) {
        return;
    }
    draining_ = true;
    for (;;) {
        std::function<void()> step;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                break;
            }
            step = std::move(queue_.front());
            queue_.pop_front();
        }
        step();
    }
    draining_ = false;
}
