#pragma once

namespace corvane {

// The serial engine's notifications to its owner: wParam carries the byte of
// WM_PORT_RXCHAR (0 otherwise), lParam the port number.
inline constexpr unsigned WM_PORT_BREAK = 0x401;
inline constexpr unsigned WM_PORT_CTS = 0x402;
inline constexpr unsigned WM_PORT_ERROR = 0x404;
inline constexpr unsigned WM_PORT_RING = 0x405;
inline constexpr unsigned WM_PORT_RXCHAR = 0x407;
inline constexpr unsigned WM_PORT_RXFLAG = 0x408;

// Event-mask bits given at opening: which events the monitor reports.
inline constexpr unsigned EV_RXCHAR = 0x0001;
inline constexpr unsigned EV_RXFLAG = 0x0002;
inline constexpr unsigned EV_CTS = 0x0008;
inline constexpr unsigned EV_BREAK = 0x0040;
inline constexpr unsigned EV_ERR = 0x0080;
inline constexpr unsigned EV_RING = 0x0100;

// Who receives a port's notifications. The monitor thread hands each one
// over and waits until the owner has handled it; the handling runs on the
// owner's thread, inside CSerialPort::DispatchMessages.
class SerialPortOwner {
public:
    virtual ~SerialPortOwner() = default;

    // One notification, on the owner's thread. The result is the handler's
    // (the transfer's receiver returns -1 for a byte of another port).
    virtual long OnPortMessage(unsigned message, unsigned wParam, long lParam) = 0;

    // Called on the monitor thread when a notification waits: an owner with
    // an event loop of its own (a GUI) makes its thread call
    // DispatchMessages() soon. Owners that pump DispatchMessages themselves
    // need not react.
    virtual void PortMessagePending() {}
};

}  // namespace corvane
