/*
 * Keeps a fixed table of USB serial chips with the kernel module for each, and answers lookups by
 * scanning it from the start, either for an exact vendor and product pair or for the vendor alone.
 */
#include "core/link/UsbSerialChips.h"

#include <cstdio>
#include <iterator>

namespace qx70 {

namespace {

// The usual chips of programming cables. WCH's newer CH343 and CH9102 speak
// the standard USB modem class and are driven by cdc_acm.
constexpr UsbSerialChip kChips[] = {
    {0x0403, 0x6001, "FTDI", "FT232R", "ftdi_sio"},       {0x0403, 0x6010, "FTDI", "FT2232", "ftdi_sio"},
    {0x0403, 0x6011, "FTDI", "FT4232", "ftdi_sio"},       {0x0403, 0x6014, "FTDI", "FT232H", "ftdi_sio"},
    {0x0403, 0x6015, "FTDI", "FT-X", "ftdi_sio"},         {0x067b, 0x2303, "Prolific", "PL2303", "pl2303"},
    {0x067b, 0x23a3, "Prolific", "PL2303GC", "pl2303"},   {0x067b, 0x23b3, "Prolific", "PL2303GB", "pl2303"},
    {0x067b, 0x23c3, "Prolific", "PL2303GT", "pl2303"},   {0x067b, 0x23d3, "Prolific", "PL2303GL", "pl2303"},
    {0x067b, 0x23e3, "Prolific", "PL2303GE", "pl2303"},   {0x067b, 0x23f3, "Prolific", "PL2303GS", "pl2303"},
    {0x10c4, 0xea60, "Silicon Labs", "CP210x", "cp210x"}, {0x10c4, 0xea70, "Silicon Labs", "CP2105", "cp210x"},
    {0x10c4, 0xea71, "Silicon Labs", "CP2108", "cp210x"}, {0x1a86, 0x7523, "WCH", "CH340", "ch341"},
    {0x1a86, 0x7522, "WCH", "CH340K", "ch341"},           {0x1a86, 0x5523, "WCH", "CH341", "ch341"},
    {0x1a86, 0x55d3, "WCH", "CH343", "cdc_acm"},          {0x1a86, 0x55d4, "WCH", "CH9102", "cdc_acm"},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const UsbSerialChip> AllUsbSerialChips() { return kChips; }

// The result points into the table and must not be freed; it is null when the pair is not listed.
const UsbSerialChip* FindUsbSerialChip(std::uint16_t vendor, std::uint16_t product) {
  for (const UsbSerialChip& chip : kChips)
    if (chip.vendor == vendor && chip.product == product) return &chip;
  return nullptr;
}

// Looser than FindUsbSerialChip: 1a86:0001 finds no chip there, yet its vendor counts here.
bool IsUsbSerialVendor(std::uint16_t vendor) {
  for (const UsbSerialChip& chip : kChips)
    if (chip.vendor == vendor) return true;
  return false;
}

std::string UsbIdText(std::uint16_t vendor, std::uint16_t product) {
  char text[16];
  // Zero padding keeps four digits a side, so 0x403 prints as "0403"; nine characters and the
  // terminator fit the buffer.
  std::snprintf(text, sizeof text, "%04x:%04x", static_cast<unsigned>(vendor), static_cast<unsigned>(product));
  return text;
}

}  // namespace qx70
