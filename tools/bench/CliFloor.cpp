// qx70-cli-floor: the floor qx70-bench-cli measures the command-line tool
// against: a program on Qt Core and Qt SerialPort only, which starts, makes a
// serial port object and prints one line.
#include <QSerialPort>
#include <cstdio>

int main() {
  QSerialPort port;
  std::printf("qx70-cli-floor %d\n", port.isOpen() ? 1 : 0);
  return 0;
}
