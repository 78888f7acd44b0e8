#pragma once

#include <QString>

#include "platform/MakerName.h"

// Names the program shows in several places.
namespace AppTexts {

inline QString AppTitle() {
    return QStringLiteral("Halvik电磁法检测分析软件");
}
inline QString MakerName() {
    return QString::fromUtf8(corvane::kMakerName);
}
inline QString MakerUrl() {
    return QStringLiteral("https://corvane.example.org/");
}

}  // namespace AppTexts
