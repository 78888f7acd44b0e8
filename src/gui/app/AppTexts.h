#pragma once

#include <QString>

// Names the program shows in several places.
namespace AppTexts {

inline QString AppTitle() {
    return QStringLiteral("Halvik电磁法检测分析软件");
}
inline QString MakerName() {
    return QStringLiteral("Corvane 开发组");
}
inline QString MakerUrl() {
    return QStringLiteral("https://corvane.example.org/");
}

}  // namespace AppTexts
