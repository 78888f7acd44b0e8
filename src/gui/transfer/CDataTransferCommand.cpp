#include "transfer/CDataTransferCommand.h"

#include <QDir>
#include <filesystem>
#include <optional>
#include <system_error>

#include "document/CCorvaneDoc.h"
#include "transfer/LibusbCh375Device.h"
#include "transfer/TransferFile.h"
#include "transfer/TransferImport.h"

namespace {

struct Imported {
    corvane::ImportStatus status = corvane::ImportStatus::OpenFailed;
    corvane::Project project;
};

}  // namespace

CDataTransferCommand::CDataTransferCommand(CCorvaneDoc& doc, QWidget* dialogParent)
    : doc_(doc), dialogParent_(dialogParent), import_(doc) {
    usbDevice_ = [this]() -> corvane::Ch375Device& {
        if (!libusbDevice_) {
            libusbDevice_ = std::make_unique<corvane::LibusbCh375Device>();
        }
        return *libusbDevice_;
    };
    connect(&import_, &CBackgroundJob::Finished, this, [this] {
        std::error_code ec;
        std::filesystem::remove(importing_, ec);
    });
}

CDataTransferCommand::~CDataTransferCommand() = default;

std::string CDataTransferCommand::FilePath() const {
    return filePath_.empty() ? corvane::TransferFilePath() : filePath_;
}

void CDataTransferCommand::OnDataTransfer() {
    if (doc_.busy()) {
        return;
    }
    // Without a file name the question names the project by its title.
    const QString name =
        doc_.PathName().isEmpty() ? doc_.Title() : QDir::toNativeSeparators(doc_.PathName());
    if (!doc_.SaveModified(QStringLiteral("将改动保存到 ") + name + QStringLiteral("？"))) {
        return;
    }
    // From here on the project is a new, untitled one, whatever the transfer
    // brings; its zones stay until an import replaces them.
    doc_.ForgetPathName();

    const std::string path = FilePath();
    CDlgTransfer dialog(doc_.prompts(), usbDevice_, path, dialogParent_);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    StartImport(path);
}

void CDataTransferCommand::StartImport(const std::string& path) {
    importing_ = path;
    const bool started = import_.Start<Imported>(
        [path](corvane::ProgressSink&) -> std::optional<Imported> {
            Imported result;
            result.status = corvane::ImportTransferFile(path, result.project);
            return result;
        },
        [this](Imported& result) {
            if (const char* text = corvane::ImportStatusText(result.status)) {
                // A broken transfer does not cost the user the project on screen.
                doc_.prompts().Message(QString::fromUtf8(text), CorvanePrompts::Icon::Warning);
                return;
            }
            doc_.ReplaceProject(std::move(result.project));
            // An instrument without zones leaves nothing worth saving.
            doc_.SetModifiedFlag(result.status == corvane::ImportStatus::Ok);
            doc_.updateFromView = 0;
            doc_.updateKind = CCorvaneDoc::kDataChanged;
            doc_.UpdateAllViewsAndToolbar();
        });
    if (!started) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
}
