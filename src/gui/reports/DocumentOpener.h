#pragma once

#include <QString>

// Opens a finished report in the desktop's application for its type, as the
// user would by double-clicking it. The program uses DesktopOpener; tests
// record the paths instead (the offscreen platform cannot open anything).
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual void Open(const QString& path) = 0;
};

class DesktopOpener final : public DocumentOpener {
public:
    void Open(const QString& path) override;
};
