#pragma once

// The user-facing texts and captions of the instrument transfer and the
// import of what it brought.
namespace corvane {

inline constexpr char kAppCaption[] = "Halvik电磁法检测分析软件";
// Caption of the USB device messages (shown with the error icon).
inline constexpr char kUsbCaption[] = "DEBUG372";
// Caption of the serial engine's system-error reports.
inline constexpr char kSerialErrorCaption[] = "Application Error";

inline constexpr char kTransferringText[] = "正在传输，请稍候...";
inline constexpr char kTransferDoneText[] = "传输完成";
inline constexpr char kTempFileInitFailedText[] = "初始化临时文件失败！";
inline constexpr char kTempFileWriteFailedText[] = "写临时文件失败！";
inline constexpr char kSerialConnectFailedText[] = "连接串口失败，请检查串口资源是否可用！";
inline constexpr char kSerialTransferFailedText[] = "传输失败，请检查设备连接情况！";
inline constexpr char kOpenDeviceFailedText[] = "打开设备失败！";
inline constexpr char kCannotOpenDeviceText[] = "无法打开设备！";
inline constexpr char kThreadStartFailedText[] = "端点2线程启动失败";
inline constexpr char kEndpointSendFailedText[] = "端点2下传失败！如果设备断开过那么请先关闭本程序";
inline constexpr char kWrongReturnLengthText[] = "返回字节长度不正确";
// After the instrument has answered the hello with a wrong length this often.
inline constexpr char kWrongReturnLengthStopText[] = "返回字节长度多次不正确，传输已停止！";
inline constexpr char kNoProjectText[] = "当前工程总数为0";

inline constexpr char kOpenTempFileFailedText[] = "打开临时文件失败！";
inline constexpr char kReceiveErrorText[] = "接收数据错误，请重新传输或重新运行本程序！";

}  // namespace corvane
