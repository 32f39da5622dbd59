#pragma once
// The USB-serial chips programming cables are built on, by USB vendor and
// product number: the chip family, the chip, and the Linux kernel module that
// drives it. A cable on any other chip is reported as unknown.

#include <cstdint>
#include <span>
#include <string>

namespace qx70 {

struct UsbSerialChip {
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  const char* family = "";  // "FTDI", "Prolific", "Silicon Labs", "WCH"
  const char* chip = "";    // "FT232R", "PL2303", "CP210x", "CH340"
  const char* module = "";  // "ftdi_sio", "pl2303", "cp210x", "ch341", "cdc_acm"
};

// Every chip the table knows (the package's udev rule names each of them).
std::span<const UsbSerialChip> AllUsbSerialChips();
// The chip of these numbers; nullptr when the table does not know it.
const UsbSerialChip* FindUsbSerialChip(std::uint16_t vendor, std::uint16_t product);
// Whether the vendor is one of the four chip makers, whatever the product.
bool IsUsbSerialVendor(std::uint16_t vendor);
// "1a86:7523"
std::string UsbIdText(std::uint16_t vendor, std::uint16_t product);

}  // namespace qx70
