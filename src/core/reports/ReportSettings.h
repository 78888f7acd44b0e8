#pragma once

#include <cstddef>
#include <string>

namespace corvane {

// A calendar date of the report (no time of day).
struct ReportDate {
    int year = 2005;
    int month = 5;
    int day = 30;

    friend bool operator==(const ReportDate&, const ReportDate&) = default;
};

// The project's administrative data that the Word report's first pages need.
// Texts are UTF-8; the dialog limits them by their GBK length.
struct ReportSettings {
    static constexpr std::size_t kReportNumberMaxBytes = 25;
    static constexpr std::size_t kTextMaxBytes = 100;

    std::string reportNumber = "(填写报告编号)";
    std::string projectName = "(填写工程名称)";
    ReportDate startDate;
    ReportDate testDate;
    std::string projectAddress = "(填写工程地址)";
    std::string structure = "(填写工程结构)";
    std::string instrument = "(填写检测仪器)";
    std::string participants = "(填写参检人员)";
    std::string testContent = "(填写检测内容)";
    std::string commissioningUnit = "(填写委托单位)";
    std::string testingUnit = "(填写检测单位)";
    std::string constructionUnit = "(填写施工单位)";
    std::string supervisionUnit = "(填写监理单位)";
    std::string designUnit = "(填写设计单位)";

    friend bool operator==(const ReportSettings&, const ReportSettings&) = default;
};

}  // namespace corvane
