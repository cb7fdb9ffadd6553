/*
 * Holds the fixed lens data from which a shot's distortion model is chosen. The two listings share
 * one entry type and differ in the kind of model that an entry leads to: a radial profile or a
 * simple polynomial. An entry is found by its pattern and narrowed to one of its listed focal
 * lengths, and that pair is then the key for the numbers built in here. Where no built-in numbers
 * exist, the entry's Lensfun model is the source. One camera at its widest has measured point
 * pairs instead, to which a model has still to be fitted.
 */
#include "raw/develop/LensTables.h"

// The list is built on the first call, which C++ makes safe from several threads, and lives until
// the program ends, so references to it and to its entries stay valid. The patterns view string
// literals and need no owner.
const std::vector<LensListing>& LensProfileTable()
{
    // The entry listed at 16 alone stands above the one whose pattern is the beginning of its own;
    // a search that takes the first pattern contained in a key would otherwise never reach it.
    // Focal lengths are not sorted in every entry, so the nearest one has to be sought through the
    // whole list. A value in `uncorrected` must be written exactly as in `focalLengths`, because
    // Corrects compares floats for equality. With 5.2, 10.7, 12 and 18 listed and 18 uncorrected,
    // a shot at 16 is nearest to 18 and stays as it is.
    static const std::vector<LensListing> table{
        {"Sony DSC-RX100", {10.4F, 12.8F, 13.6F, 14.8F, 19.1F, 22, 25, 37.1F}, "DSC-RX100 & compatibles (Standard)"},
        {"Sony DSC-RX10", {8.8F, 11.6F, 20.2F}, "Sony RX10 & compatibles"},
        {"Sony NEX-5T", {16}},
        {"Sony NEX-5", {16, 18, 24, 28, 35, 45, 55}, "E 18-55mm f/3.5-5.6 OSS"},
        {"Sony ILCE-5000", {16, 17, 25}, "E PZ 16-50mm f/3.5-5.6 OSS"},
        {"Canon EOS M", {18, 24, 28, 35}, "Canon EF-M 18-55mm f/3.5-5.6 IS STM"},
        {.pattern = "Canon PowerShot S120",
         .focalLengths = {5.2F, 10.7F, 12, 18},
         .lensfunModel = "Canon PowerShot S120 & compatibles",
         .uncorrected = {18}},
        {"Canon PowerShot G1 X Mark II", {12.5F, 17.5F, 19.4F, 62.5F}, "Canon PowerShot G1X Mark II & compatibles"},
        {"Canon PowerShot G7 X", {8.8F, 18}, "Canon G7 X & compatibles"},
        {.pattern = "Canon PowerShot SX50",
         .focalLengths = {4.3F, 9, 18},
         .lensfunModel = "Canon PowerShot SX50 HS & compatibles",
         .uncorrected = {18}},
        {"Nikon 1 AW1", {11, 13.5F, 14, 15.6F, 18.2F, 24.1F, 27.5F}, "1 Nikkor AW 11-27.5mm f/3.5-5.6"},
        {"Nikon COOLPIX P330", {5.1F, 6, 7.5F, 9.6F, 11.8F, 14.3F}, "Coolpix P330 & compatibles (Standard)"},
        {.pattern = "Nikon Generic 4.6 6-42.6mm",
         .focalLengths = {6, 10.7F, 18},
         .lensfunModel = "Coolpix P7000 & compatibles",
         .uncorrected = {18}},
        {"Nikkor 35mm f/1.4", {35}},
        {"Nikkor 28-70mm f/2.8", {28, 35, 50}},
        {.pattern = "Fujifilm XF18-55mmF2.8-4",
         .focalLengths = {18, 19.6F, 55, 40.7F, 23.3F, 25.4F, 34.3F, 35.8F},
         .lensfunModel = "XF18-55mmF2.8-4 R LM OIS",
         .profileScale = 0.75F},
        {.pattern = "Fujifilm X-Pro1", .focalLengths = {18, 60, 35}, .uncorrected = {35}},
        {.pattern = "Fujifilm XC16-50mmF3.5-5.6",
         .focalLengths = {16, 50, 34, 23.2F, 28.2F, 27, 25.6F},
         .lensfunModel = "XC16-50mmF3.5-5.6 OIS",
         .uncorrected = {50},
         .profileScale = 0.66667F},
        {.pattern = "Fujifilm XF1", .focalLengths = {6.4F, 25.6F, 12.8F, 16.7F}, .uncorrected = {25.6F}},
        {.pattern = "Fujifilm XQ1",
         .focalLengths = {6.4F, 14.9F, 11.8F, 18},
         .lensfunModel = "Fujifilm XQ1",
         .uncorrected = {18}},
        {"Fujifilm X-S1", {6.1F, 6.8F, 10.3F, 31.1F}, "Fujifilm X-S1"},
        {"Olympus STYLUS1", {6, 6.7F, 9, 35, 28.8F}, "Stylus 1 & compatibles"},
        {"Samsung 18-55mmF3.5-5.6", {18, 24, 35, 42}, "Samsung NX 18-55mm f/3.5-5.6 OIS"},
        {"Samsung EX1", {5.2F, 6.5F, 7.8F, 9.1F, 10.6F, 12.3F, 14.3F}},
        {"Pentax Q01 8.5mmF1.9", {8.5F}, "01 Standard Prime 8.5mm f/1.9 AL [IF]"},
        {"Pentax Q02 5-15mm F2.8-4.5", {5, 5.95F, 6.85F, 7.89F, 9.1F, 10.5F, 12.1F}},
        {"smc PENTAX-DA 18-55mm F3.5-5.6 AL II", {18, 24, 35, 45}},
        {"smc PENTAX-DA L 18-55mm F3.5-5.6 AL", {18, 24, 35, 45}},
    };
    return table;
}

// Built once and kept like the list of LensProfileTable. Some patterns stand in both lists with
// different focal lengths: one has 5.1 to 14.3 there and 18.2 to 25.5 here, so a pattern found in
// one list does not tell that the other has nothing nearer.
const std::vector<LensListing>& SimpleLensTable()
{
    // The entry that ends in 5.69 lists other focal lengths than its camera reports: the listed 24
    // stands for a true 24 / 5.69, about 4.22 mm. The true value must be multiplied by the scale
    // before it is compared with the list.
    static const std::vector<LensListing> table{
        {"Sony NEX-7", {18, 19, 20, 24, 30, 35, 55}, "E 18-55mm f/3.5-5.6 OSS"},
        {"Sony NEX-3", {16, 20, 24, 35, 50}},
        {"Canon PowerShot G16",
         {6.1F, 6.8F, 6.9F, 8, 8.2F, 9.4F, 10, 12.1F, 12.3F, 15, 16.6F, 19.7F, 22.1F, 27.8F, 30.5F},
         "Canon PowerShot G15 & compatibles (Standard)"},
        {"Canon EOS 1200D", {18, 24, 29, 35, 41, 46, 55}, "Canon EF-S 18-55mm f/3.5-5.6 IS II"},
        {"Canon PowerShot G1 X Mark II",
         {15.1F, 19.56F, 21.3F, 22.45F, 29.3F, 31.92F, 41.88F, 51.33F},
         "Canon PowerShot G1X Mark II & compatibles"},
        {"Nikon COOLPIX P330", {18.2F, 22.4F, 25.5F}, "Coolpix P330 & compatibles (Standard)"},
        {"Nikon CX", {10, 14, 18.2F, 20.3F, 23.6F, 30}, "1 Nikkor VR 10-30mm f/3.5-5.6"},
        {"Nikkor 24-70mm f/2.8G ED", {24, 28, 35, 44, 50, 70}, "Nikon AF-S Zoom-Nikkor 24-70mm f/2.8G ED"},
        {.pattern = "Nikon F AF 1.0 24-85mm", .focalLengths = {24, 35, 40}, .uncorrected = {40}},
        {.pattern = "Nikon F AF 1.5 18-55mm", .focalLengths = {18, 24, 35}, .uncorrected = {35}},
        {"Nikon Df", {50}, "Nikon AF-S Nikkor 50mm f/1.8G"},
        {"Fujifilm X100", {23}, "X100 & compatibles (Standard)"},
        {"Fujifilm X20", {7.1F, 8.9F, 12.2F, 19.5F, 28.4F}, "X10 & compatibles (Standard)"},
        {"Olympus M.14-42mmF3.5-5.6 II", {14, 18, 25, 30, 35, 42}, "Olympus M.Zuiko Digital 14-42mm f/3.5-5.6 II"},
        {"Olympus M.14-42mmF3.5-5.6 L",
         {13.56F, 16.49F, 24.4F, 34.28F, 41.01F},
         "Olympus M.Zuiko Digital ED 14-42mm f/3.5-5.6 L"},
        {"OLYMPUS M.17mm F2.8", {17}, "Olympus M.Zuiko Digital 17mm f/2.8 Pancake"},
        {"Samsung 30mmF2", {30}, "Samsung NX 30mm f/2 Pancake"},
        {"Samsung 20-50mmF3.5-5.6", {20, 24, 28, 35, 45, 50}, "Samsung NX 20-50mm f/3.5-5.6 ED"},
        {"Samsung WB2000", {24, 28, 35, 42, 50, 60, 70}, "WB2000 & compatibles (Standard)", 5.69F},
        {"smc PENTAX-DA L 18-55mm F3.5-5.6", {18, 24, 35, 42.5F, 55}, "smc Pentax-DA 18-55mm f/3.5-5.6 AL II L WR"},
        {"smc PENTAX-DA 18-55mm F3.5-5.6 AL WR",
         {18, 23.1F, 28.1F, 37.5F, 42.5F, 55},
         "smc Pentax-DA 18-55mm f/3.5-5.6 AL II L WR"},
        {"smc PENTAX-DA 18-135mm F3.5-5.6", {18, 24, 36, 53, 68}, "smc Pentax-DA 18-135mm f/3.5-5.6 ED AL IF DC WR"},
        {"PENTAX 6.0-24mm F1.8-2.5", {6, 7.6F, 10.2F, 12.6F, 15.2F}},
        {"LUMIX G 14/F2.5", {14}, "Lumix G 14mm f/2.5 Asph."},
        {"LUMIX G VARIO PZ 14-42/F3.5-5.6",
         {14, 18, 25, 35, 42},
         "Lumix G X Vario PZ 14-42mm f/3.5-5.6 Asph. Power OIS"},
        {"LUMIX G VARIO 14-140/F4.0-5.8", {14, 18, 25, 32}, "Lumix G Vario HD 14-140mm f/4.0-5.8 Asph. Mega OIS"},
        {"Panasonic DMC-LX7", {4.7F, 5.5F, 6.9F, 9.8F, 13.7F, 17.7F}, "DMC-LX7 & compatibles (Standard)"},
    };
    return table;
}

// Expects the pattern and a focal length as the table lists them, not the shot's own: 10.4 finds a
// row, 10.5 finds none even though 10.4 is the nearest listed value.
std::optional<LensProfile> LensProfileAt(std::string_view pattern, float focalLength)
{
    struct Measured {
        std::string_view pattern;
        float focalLength;
        LensProfile profile;
    };
    // In the first row the factor is 1 - 0.24 r^2, so 0.94 at r = 0.5 and 0.76 at r = 1. With a
    // longer side of 4000 pixels its radius unit is 0.784254 * 4000, about 3137 pixels. In the
    // second row the zoom of 0.9 scales the whole polynomial, which gives about 0.899 at the
    // centre.
    static const Measured measured[] = {
        {"Sony DSC-RX100", 10.4F, {0.784254F, {0.5F, 0.5F}, {1, -0.24F, 0, 0}, 1}},
        {"Canon PowerShot G1 X Mark II",
         12.5F,
         {0.64595F, {0.500909F, 0.5F}, {0.999155F, -0.325289F, 0.153066F, -0.036568F}, 0.9F}},
    };
    for (const Measured& row : measured) {
        // Exact float equality holds because both tables spell the number with the same literal.
        // Changing it in one place only makes the row unreachable.
        if (row.pattern == pattern && row.focalLength == focalLength)
            return row.profile;
    }
    // The usual outcome for a listed lens; it means that no numbers are built in, not that the
    // lens needs no correction.
    return std::nullopt;
}

// The first list is `distorted`, the second `corrected`, and points belong together by their
// index, so both must keep the same length and order. The first pair moves x from 350 to 260,
// outwards, while the fifth moves y from 665 to 702, inwards.
LensPointPairs FujifilmS1PointPairs()
{
    return {{{350, 843},
             {347, 2847},
             {4400, 1061},
             {4421, 2863},
             {2923, 665},
             {2972, 3110},
             {339, 2184},
             {4344, 2151},
             {2148, 1379},
             {2232, 2700}},
            {{260, 797},
             {236, 2899},
             {4487, 1024},
             {4550, 2928},
             {2889, 702},
             {2953, 3081},
             {275, 2192},
             {4406, 2164},
             {2153, 1398},
             {2227, 2643}}};
}
