// The printers and graphics adapters that the PRINT and GRAPH selections list, and whose driver
// files and codes the values of "PRINT=" and "GRAPH=" are made of.
#pragma once

#include <string_view>

namespace kescfg {

struct Printer {
    std::string_view name;
    std::string_view driver;
};

// Numbered from 1 in this order. The OKIDATA printers in IBM mode use the EPSON drivers.
inline constexpr Printer printer_table[] = {
    {"APPLE IMAGEWRITER NARROW", "PD01.DRV"},
    {"APPLE IMAGEWRITER WIDE", "PD02.DRV"},
    {"CANON LBP-8 A2", "PD03.DRV"},
    {"EPSON 80 SERIES", "PD04.DRV"},
    {"EPSON 100 SERIES", "PD05.DRV"},
    {"EPSON LQ SERIES", "PD06.DRV"},
    {"GENICOM 3000 SERIES", "PD07.DRV"},
    {"HEWLETT-PACKARD LASERJET+", "PD08.DRV"},
    {"IBM PROPRINTER NARROW", "PD09.DRV"},
    {"IBM PROPRINTER WIDE", "PD10.DRV"},
    {"IBM COLOR PRINTER", "PD11.DRV"},
    {"OKIDATA 192 (NON-IBM)", "PD12.DRV"},
    {"OKIDATA 192 (IBM)", "PD04.DRV"},
    {"OKIDATA 193 (NON IBM)", "PD13.DRV"},
    {"OKIDATA 193 (IBM)", "PD05.DRV"},
    {"STAR 100 SERIES WIDE", "PD14.DRV"},
    {"STAR NARROW", "PD15.DRV"},
    {"TOSHIBA P340/P1340", "PD16.DRV"},
    {"TOSHIBA P350/P351C MODEL 2/P1351", "PD17.DRV"},
};

struct Adapter {
    std::string_view description;
    std::string_view code;
};

// Numbered from 1 in this order.
inline constexpr Adapter graphics_table[] = {
    {"AT&T 6300 HI-Res Graphics   640x480", "AT&T"},
    {"Genoa Super EGA             640x480", "G1"},
    {"Genoa Super EGA Hi-Res      800x600", "G2"},
    {"Hercules Monochrome         720x348", "HERC"},
    {"HP Vectra HI-Res Graphics   640x400", "VEC"},
    {"IBM CGA (or compatible)     640x200", "CGA"},
    {"IBM EGA with 64K RAM        640x350", "64KEGA"},
    {"IBM EGA with 128K/256K RAM  640x350", "EGA"},
    {"IBM MCGA (or compatible)    640x480", "MCGA"},
    {"IBM VGA (or compatible)     640x480", "VGA"},
    {"NEC GB-1  EGA               640x480", "NECEGA"},
    {"Paradise AutoSwitch EGA 480 640x480", "P1"},
    {"Sigma Designs Color 400     640x400", "SIGMA"},
    {"Tecmar Graphics Master      640x400", "TECMAR"},
    {"TOSHIBA T3100 Hi-Res        640x400", "3100"},
    {"WYSE WY-700                1280x800", "WYSE"},
};

}  // namespace kescfg
