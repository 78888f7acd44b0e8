#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "reports/WordSession.h"

namespace corvane::testing {

// Writes down every call as "Member|arguments"; PageCount answers `pages`.
class RecordingWordSession final : public WordSession {
public:
    int pages = 3;
    std::vector<std::string> calls;

    void MoveDown(int lines) override { Add("MoveDown|" + std::to_string(lines)); }
    void MoveRight(int characters) override { Add("MoveRight|" + std::to_string(characters)); }
    void TypeText(const std::string& text) override { Add("TypeText|" + text); }
    void SetText(const std::string& text) override { Add("SetText|" + text); }
    void GoTo(int what, int which, int count, const std::string& name) override {
        Add("GoTo|" + std::to_string(what) + " " + std::to_string(which) + " " +
            std::to_string(count) + " " + name);
    }
    int PageCount() override {
        Add("PageCount");
        return pages;
    }
    int AddTable(int rows, int columns, int behavior, int autoFit) override {
        Add("AddTable|" + std::to_string(rows) + " " + std::to_string(columns) + " " +
            std::to_string(behavior) + " " + std::to_string(autoFit));
        return tables_++;
    }
    void SetCellWidth(int table, int row, int column, double points) override {
        char width[32];
        std::snprintf(width, sizeof width, "%g", points);
        Add("SetCellWidth|" + Cell(table, row, column) + " " + width);
    }
    void SetCellText(int table, int row, int column, const std::string& text) override {
        Add("SetCellText|" + Cell(table, row, column) + " " + text);
    }

    void InsertPicture(const std::vector<std::uint8_t>& png, double widthPoints,
                       double heightPoints) override {
        char size[64];
        std::snprintf(size, sizeof size, "%g %g", widthPoints, heightPoints);
        Add("InsertPicture|" + std::to_string(png.size()) + " bytes " + size);
    }

private:
    void Add(std::string call) { calls.push_back(std::move(call)); }
    static std::string Cell(int table, int row, int column) {
        return std::to_string(table) + " " + std::to_string(row) + " " + std::to_string(column);
    }
    int tables_ = 0;
};

}  // namespace corvane::testing
