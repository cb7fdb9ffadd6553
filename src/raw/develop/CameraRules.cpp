/*
 * Holds the camera corrections as constant tables and hands them out as an ordered list of groups.
 * The caller takes the first matching rule from each group, so one camera can collect a family
 * rule, a model rule and a revision rule. Fields that a rule leaves out keep what earlier groups
 * set; added margins pile up, while a crop starts again from the uncorrected size. Two-value
 * entries are the name and the exposure, the first two members of CameraRule, so moving those
 * members would change what the entries mean.
 */
#include "raw/develop/CameraRules.h"

namespace {

// A name also matches the longer names that contain it, so the order within a group matters.
// Looks are {saturation, local contrast, tone, warmth, tint}.

// clang-format off
constexpr CameraRule kCanonEos[] = {
    {.names = "Canon EOS", .addMargins = {12, 12}, .crop = {{24, 24}}},
};

// The family rule has already added 12 to both margins and cropped 24 by 24, and a model without
// geometry keeps that. The 1100D adds 8 on the left, which makes 20 and 12, and inherits the crop.
// Longer names stay ahead of names they contain: 5D Mark III before 5D Mark II, 7D Mark II before
// 7D. An atStartOnly rule compares its whole name as one prefix, so it cannot list alternatives
// with '|'.
constexpr CameraRule kCanonEosModels[] = {
    {.names = "Canon EOS 10D", .exposure = -0.25F, .atStartOnly = true},
    {.names = "Canon EOS 30D", .exposure = 0.25F, .matchColour = false, .atStartOnly = true},
    {.names = "Canon EOS 40D", .exposure = 0.25F, .atStartOnly = true},
    {.names = "Canon EOS 50D", .exposure = 0.25F, .matchColour = false, .atStartOnly = true},
    {.names = "Canon EOS 300D", .exposure = -0.5F, .atStartOnly = true},
    {.names = "Canon EOS 350D", .exposure = 0.25F, .atStartOnly = true},
    {.names = "Canon EOS 400D", .exposure = 0.25F, .black = 256, .white = 3726, .look = {{0, 10, 50, 0, 0}},
     .matchColour = false},
    {.names = "Canon EOS 450D", .black = 1024, .white = 14400, .look = {{0, 0, 25, 0, 0}}, .matchColour = false},
    {.names = "Canon EOS 20D", .exposure = 0.1F, .matchColour = false},
    {.names = "Canon EOS 100D", .look = {{0, 0, 60, 0, 0}}, .smoothing = false, .matchColour = false},
    {.names = "Canon EOS 70D", .exposure = 0.4F, .look = {{0, 0, 0, 10, 0}}},
    {.names = "Canon EOS 60D", .exposure = 0, .white = 16383, .analogBalance = {{1.0083F, 1, 0.9937F, 1}},
     .matchColour = false},
    {.names = "Canon EOS 7D Mark II", .exposure = 0.1F, .black = 2048, .white = 15100, .look = {{0, 10, -1, 0, 0}},
     .matchColour = false},
    {.names = "Canon EOS 7D", .exposure = -0.25F, .look = {{10, 30, 0, 0, 0}}, .matchColour = false},
    {.names = "Canon EOS 6D", .look = {{0, 0, -1, 20, 0}}, .smoothing = false},
    {.names = "Canon EOS 550D", .exposure = 0.05F, .look = {{15, 20, 0, -15, 0}}, .matchColour = false},
    {.names = "Canon EOS 600D", .exposure = -0.25F, .look = {{15, 20, 0, 0, 0}}, .matchColour = false},
    {.names = "Canon EOS 1200D", .exposure = 0.5F, .black = 2046, .white = 15000, .matchColour = false},
    {.names = "Canon EOS 1100D", .exposure = -0.15F, .look = {{0, 25, 0, 0, 0}}, .addMargins = {8, 0},
     .matchColour = false},
    {.names = "Canon EOS 650D", .exposure = 0.25F, .look = {{10, 25, 0, 0, 0}}, .smoothing = false,
     .matchColour = false},
    {"Canon EOS 700D", 0.25F},
    {.names = "Canon EOS-1D Mark II N", .exposure = 0, .matchColour = false},
    {"Canon EOS-1D Mark IV", 0},
    {.names = "Canon EOS 5D Mark III", .exposure = 0.25F, .analogBalance = {{1.002F, 1, 0.9656F, 1}},
     .look = {{0, 10, 0, 20, 0}}, .matchColour = false},
    {.names = "Canon EOS 5D Mark II", .exposure = 0.5F, .look = {{5, 0, 0, 0, 0}}, .matchColour = false},
    {.names = "Canon EOS-1D X", .exposure = 0.5F, .look = {{0, 10, 0, 0, 0}}, .matchColour = false},
    {"Canon EOS-1D", 0.25F},
    {.names = "Canon EOS D", .exposure = -0.5F, .neutral = {{0.5619F, 1, 0.9112F, 1}}},
    {.names = "Canon EOS M", .exposure = -0.05F, .black = 2047, .white = 12277, .look = {{0, 20, 0, 0, 0}}},
};

// The family's base exposure. Models that name none, such as G9 or S95, keep this -0.5, while G10
// replaces it with -0.75 rather than adding to it.
constexpr CameraRule kCanonPowerShot[] = {
    {"Canon PowerShot", -0.5F},
};

// The S70 entry corrects nothing, yet it has an effect: it ends the search before the broad S
// entry, which would replace the neutral derived from the matrix. Specific S and SX models
// therefore belong above S. Added margins and crops work as a pair: G15 moves the start by 124 and
// 84 and cuts 232 by 180, which takes 108 off the right and 96 off the bottom. SX60 and G7 X set
// their margins outright, whatever the file reported.
constexpr CameraRule kCanonPowerShotModels[] = {
    {"Canon PowerShot G10", -0.75F},
    {"Canon PowerShot G11", -0.25F},
    {.names = "Canon PowerShot S95", .look = {{0, 15, 0, 0, 0}}, .addMargins = {24, 16}, .crop = {{48, 32}},
     .matchColour = false},
    {"Canon PowerShot S90", -0.25F},
    {"Canon PowerShot SX1", -0.75F},
    {.names = "Canon PowerShot SX50", .look = {{0, 20, 0, 0, 0}}, .smoothing = false, .matchColour = false},
    {.names = "Canon PowerShot SX60", .exposure = -0.2F, .black = 128, .white = 4000, .margins = {{104, 24}},
     .crop = {{108, 28}}, .matchColour = false},
    {.names = "Canon PowerShot G9", .neutral = {{0.5058F, 1, 0.483F, 1}}},
    {.names = "Canon PowerShot G3", .neutral = {{0.5381F, 1, 0.7208F, 1}}},
    {.names = "Canon PowerShot G5", .exposure = -0.75F, .matchColour = false},
    {.names = "Canon PowerShot G6", .neutral = {{0.5651F, 1, 0.6105F, 1}}},
    {.names = "Canon PowerShot S30", .neutral = {{0.5744F, 1, 0.7582F, 1}}},
    {.names = "Canon PowerShot S40", .neutral = {{0.43F, 1, 0.92F, 1}}},
    {.names = "Canon PowerShot S45", .neutral = {{0.43F, 1, 0.92F, 1}}},
    {.names = "Canon PowerShot S50", .neutral = {{0.5641F, 1, 0.6508F, 1}}},
    {.names = "Canon PowerShot S60", .neutral = {{0.5684F, 1, 0.6287F, 1}}},
    {"Canon PowerShot S70"},
    {.names = "Canon PowerShot G16", .exposure = -0.75F, .matchColour = false},
    {.names = "Canon PowerShot G15", .exposure = -0.75F, .look = {{0, 20, 0, 0, 0}}, .addMargins = {124, 84},
     .crop = {{232, 180}}, .smoothing = false},
    {.names = "Canon PowerShot G12", .exposure = -0.25F, .look = {{10, 0, 0, 0, 0}}, .addMargins = {12, 24},
     .crop = {{24, 48}}, .smoothing = false, .matchColour = false},
    {.names = "Canon PowerShot G1 X", .exposure = -0.75F, .addMargins = {12, 24}, .crop = {{24, 48}}},
    {.names = "Canon PowerShot G7 X", .exposure = 0, .black = 510, .white = 4000, .margins = {{104, 24}},
     .crop = {{108, 28}}, .matchColour = false},
    {.names = "Canon PowerShot S100", .exposure = -1, .look = {{0, 15, 30, 0, 0}}, .addMargins = {24, 24},
     .crop = {{48, 48}}, .matchColour = false},
    {.names = "Canon PowerShot S110", .exposure = -0.8F, .look = {{10, 10, 0, -5, 0}}, .addMargins = {24, 24},
     .crop = {{48, 48}}, .smoothing = false, .matchColour = false},
    {.names = "Canon PowerShot S120", .exposure = -0.75F, .matchColour = false},
    {.names = "Canon PowerShot S", .neutral = {{0.615F, 1, 0.7142F, 1}}},
    {.names = "Canon PowerShot P", .neutral = {{0.5467F, 1, 0.6364F, 1}}},
    {"Canon PowerShot A460", -2},
    {"Canon PowerShot A530", -2},
};

// The G1 X entry in the group before matches this name too, and both apply. Its margins of 12 and
// 24 and its crop of 24 by 48 stay, while the exposure goes from -0.75 to 0.
constexpr CameraRule kCanonPowerShotRevisions[] = {
    {.names = "Canon PowerShot G1 X Mark II", .exposure = 0, .black = 512, .white = 16000, .matchColour = false},
};

constexpr CameraRule kNikon1[] = {
    {"Nikon 1", 0.25F},
};

// The D must follow the make directly, so the 1 and COOLPIX models miss this rule, and their own
// entries add margins where needed. Adding 8 and cropping 16 takes 8 off all four sides.
constexpr CameraRule kNikonD[] = {
    {.names = "Nikon D", .addMargins = {8, 8}, .crop = {{16, 16}}},
};

// For D models the geometry builds on the group before. D3S adds 4 on the left, 12 in all, and its
// crop of 24 by 16 replaces 16 by 16, so 12 go on the right as well. D5100 sets its margins
// outright and trims the raw size by 36 and 8 on each side, 72 and 16 in all when unbinned, which
// overrides the family's crop. D3300, D3S and D300 must precede D3, and D7000 must precede D700.
constexpr CameraRule kNikonModels[] = {
    {.names = "Nikon COOLPIX P330", .exposure = -0.25F, .matchColour = false},
    {.names = "Nikon COOLPIX A", .exposure = 0.1F, .look = {{0, 50, 0, -10, 0}}, .addMargins = {8, 8},
     .crop = {{16, 16}}, .smoothing = false, .matchColour = false},
    {.names = "Nikon COOLPIX P7800", .exposure = -0.35F, .look = {{10, 0, 0, 0, 0}}, .matchColour = false},
    {.names = "Nikon COOLPIX P7700", .exposure = -0.2F, .look = {{10, 10, 0, 0, 0}}, .addMargins = {8, 8},
     .crop = {{16, 16}}, .matchColour = false},
    {"Nikon COOLPIX P6000", -0.25F},
    {.names = "Nikon D3300", .exposure = 0.8F, .black = 150, .matchColour = false},
    {.names = "Nikon D3200", .exposure = 0.35F, .look = {{0, 20, 10, 10, 0}}, .matchColour = false},
    {"Nikon D200", -0.3F},
    {"Nikon D100", -0.6F},
    {"Nikon D1", -0.5F},
    {"Nikon D2", -0.75F},
    {.names = "Nikon D3S", .exposure = 0.25F, .look = {{0, 0, 0, -20, 20}}, .addMargins = {4, 0}, .crop = {{24, 16}},
     .matchColour = false},
    {.names = "Nikon D3X", .exposure = 0.25F, .look = {{10, 20, 0, -10, 20}}, .matchColour = false},
    {"Nikon D300", 0.25F},
    {.names = "Nikon D7100", .exposure = 0.5F, .look = {{0, 10, 0, 10, 0}}, .matchColour = false},
    {.names = "Nikon D7000", .exposure = 0.75F, .matchColour = false},
    {.names = "Nikon D5200", .exposure = 0.3F, .look = {{15, 10, 0, 0, 0}}, .addMargins = {8, 8}, .crop = {{24, 24}},
     .matchColour = false},
    {.names = "Nikon D5300", .blackByDepth = {{600, 15892}}, .look = {{-10, 10, 40, 0, 0}}},
    {.names = "Nikon D5100", .exposure = 0.1F, .look = {{15, 40, 5, 0, 0}}, .margins = {{8, 8}}, .trimRaw = {{36, 8}},
     .smoothing = false, .matchColour = false},
    {.names = "Nikon D610", .look = {{0, 20, 40, 0, 0}}},
    {.names = "Nikon D600", .exposure = 0.25F, .look = {{50, 50, 0, 10, 0}}, .smoothing = false, .matchColour = false},
    {.names = "Nikon D700", .exposure = 0.5F, .matchColour = false},
    {.names = "Nikon D750", .exposure = 0.25F, .blackByDepth = {{600, 15520}}, .look = {{0, 20, 0, 0, 0}},
     .matchColour = false},
    {.names = "Nikon D800", .exposure = 0.5F, .look = {{0, 20, 25, -15, 0}}, .noiseThreshold = 51200,
     .smoothing = false, .matchColour = false},
    {.names = "Nikon D810", .exposure = 0.75F, .blackByDepth = {{600, 15520}}, .look = {{-10, 20, 25, -10, 0}},
     .noiseThreshold = 51200, .smoothing = false, .matchColour = false},
    {.names = "Nikon D3", .exposure = 0.5F, .look = {{20, 20, 0, 0, 0}}, .addMargins = {4, 8}, .crop = {{28, 24}},
     .smoothing = false, .matchColour = false},
    {"Nikon D40", -0.25F},
    {"Nikon D50", -0.25F},
    {"Nikon D60|Nikon D70|Nikon D80", -0.5F},
    {.names = "Nikon D90", .exposure = -0.55F, .black = 0, .white = 3767, .look = {{10, 30, 0, -20, 20}},
     .smoothing = false, .matchColour = false},
    {.names = "Nikon D4S", .blackByDepth = {{768, 15520}}, .look = {{10, 20, 40, 0, 0}}},
    {.names = "Nikon D4", .exposure = 0.35F, .look = {{0, 20, 0, 0, 0}}, .addMargins = {8, 8}, .crop = {{24, 24}},
     .smoothing = false, .matchColour = false},
    {.names = "Nikon Df", .exposure = 0.25F, .look = {{0, 10, 30, 0, 0}}, .matchColour = false},
    {.names = "Nikon 1 AW1", .exposure = 0.4F, .addMargins = {8, 8}, .crop = {{16, 16}}, .matchColour = false},
    {.names = "Nikon 1 J3|Nikon 1 V2", .exposure = 0.8F, .addMargins = {8, 8}, .crop = {{16, 16}},
     .matchColour = false},
    {.names = "Nikon 1 J1|Nikon 1 J2|Nikon 1 S1|Nikon 1 S2|Nikon 1 V1", .exposure = 0.6F,
     .look = {{15, 20, 25, 10, 0}}, .addMargins = {8, 8}, .crop = {{16, 16}}, .matchColour = false},
};

// The model group matches neither name, so these margins are added just once. The exposure moves
// from the family's 0.25 to 0.4.
constexpr CameraRule kNikon1Revisions[] = {
    {.names = "Nikon 1 J4|Nikon 1 V3", .exposure = 0.4F, .black = 200, .addMargins = {8, 8}, .crop = {{16, 16}},
     .matchColour = false},
};

// Both names share one group, so a key gets at most one of them. An exposure of 0 counts as a
// value and overwrites what was there.
constexpr CameraRule kLeica[] = {
    {.names = "Leica M", .exposure = -0.1F, .matchColour = false},
    {.names = "Leica D-LUX (Typ 109)", .exposure = 0, .black = 143, .matchColour = false},
};

// Matches on the make alone, so these margins reach all its models. The group after it changes
// exposure and, in two entries, colour matching, but no geometry.
constexpr CameraRule kOlympus[] = {
    {.names = "Olympus", .addMargins = {8, 8}, .crop = {{16, 16}}},
};

// Short names sit below the longer ones that contain them: C80 before C, XZ-10 before XZ-1, E-520
// before E-5. Moved up, E-5 would give an E-520 -0.3 instead of -0.5. A name that fits no entry,
// such as E-M1, keeps its exposure and still has the margins from the group before.
constexpr CameraRule kOlympusModels[] = {
    {"Olympus C80", -0.75F},
    {"Olympus C", -0.5F},
    {"Olympus XZ-10", 0.25F},
    {"Olympus XZ-1", -0.25F},
    {"Olympus XZ-2", 0.25F},
    {"Olympus SP500", -0.5F},
    {"Olympus SP", -0.25F},
    {"Olympus E-300", -0.5F},
    {"Olympus E-330", -0.5F},
    {"Olympus E-10|Olympus E-20", -1},
    {"Olympus E-30", -0.75F},
    {"Olympus E-1|Olympus E-3", -0.35F},
    {"Olympus E-500|Olympus E-510", -0.5F},
    {"Olympus E-520", -0.5F},
    {"Olympus E-5", -0.3F},
    {"Olympus E-M5", 0.25F},
    {"Olympus E-450|Olympus E-420", -0.5F},
    {"Olympus E-410|Olympus E-400", -0.35F},
    {"Olympus E-4", -0.25F},
    {"Olympus E-620", -0.5F},
    {"Olympus E-6|Olympus E-PL1", -0.25F},
    {.names = "Olympus E-PL7", .exposure = 0.1F, .matchColour = false},
    {"Olympus E-P2|Olympus E-P5|Olympus E-PM", -0.25F},
    {.names = "Olympus STYLUS", .exposure = 0.1F, .matchColour = false},
};

// FZ1000 has to come before FZ100, which it contains, and the broad G and FZ entries come after
// the models they would swallow. The 0 for GH2 is not idle: the entry keeps the search from
// reaching G with its -0.15. Entries with a black level leave the white level as the file gave it.
constexpr CameraRule kPanasonic[] = {
    {"Panasonic DMC-FX150", -0.5F},
    {.names = "Panasonic DMC-FZ1000", .exposure = -0.25F, .black = 142, .look = {{0, 0, 0, 20, 0}},
     .matchColour = false},
    {"Panasonic DMC-FZ100|Panasonic DMC-FZ150|Panasonic DMC-FZ200", -0.25F},
    {"Panasonic DMC-FZ28|Panasonic DMC-FZ3", -0.5F},
    {"Panasonic DMC-GH2", 0},
    {"Panasonic DMC-GH3", 0},
    {"Panasonic DMC-GH1|Panasonic DMC-GX1", -0.5F},
    {"Panasonic DMC-GX7", 0},
    {"Panasonic DMC-GF1", -0.35F},
    {"Panasonic DMC-LF1", -0.25F},
    {"Panasonic DMC-LX3", -0.15F},
    {.names = "Panasonic DMC-FZ70", .exposure = 0.1F, .black = 143, .matchColour = false},
    {.names = "Panasonic DMC-ZS40", .exposure = 0.1F, .black = 143, .matchColour = false},
    {.names = "Panasonic DMC-GH4", .exposure = 0.35F, .black = 143, .matchColour = false},
    {.names = "Panasonic DMC-CM1|Panasonic DMC-GM5|Panasonic DMC-LX100", .exposure = 0.1F, .black = 143,
     .matchColour = false},
    {"Panasonic DMC-G", -0.15F},
    {"Panasonic DMC-FZ", -0.25F},
    {.names = "Panasonic DMC-TZ60", .exposure = -0.45F, .black = 144, .matchColour = false},
};

// EK-GN120 stands before EK, as its switch to a three-colour mosaic would be lost if EK matched
// first. NX10 and NX11 likewise precede NX1. The bare make at the end takes whatever is left, so
// new models go above it.
constexpr CameraRule kSamsung[] = {
    {"Samsung Pro 815", 0},
    {.names = "Samsung EK-GN120", .threeColours = true},
    {"Samsung GX", -0.35F},
    {"Samsung EK", 0},
    {"Samsung EX", -0.35F},
    {"Samsung NX10", 0},
    {"Samsung NX11", -0.15F},
    {"Samsung NX200", -0.35F},
    {.names = "Samsung NX1", .exposure = 0, .matchColour = false},
    {"Samsung", -0.25F},
};

// RX100 precedes RX1, whose 0.15 would otherwise replace its -0.25. ILCE-7S is corrected twice:
// here the start moves by 8 and the size drops by 16 both ways, and ApplyPreviewAspectRules then
// fits that smaller rectangle to the preview. The bare make has no entry, so an unlisted model
// gets no rule.
constexpr CameraRule kSony[] = {
    {"Sony DSLR-A100", -0.35F},
    {"Sony DSLR-A700", 0.25F},
    {"Sony DSLR-A850", -0.15F},
    {"Sony DSLR-A900", 0.25F},
    {"Sony DSC-V3", -0.35F},
    {"Sony DSC-RX100", -0.25F},
    {"Sony DSC-RX1|Sony NEX-3N", 0.15F},
    {"Sony NEX-F3|Sony NEX-5|Sony NEX-C3|Sony SLT-A3|Sony SLT-A5", 0.15F},
    {"Sony ILCE-A7", 0.25F},
    {.names = "Sony ILCE-7S", .exposure = 0.25F, .look = {{-10, 0, 0, 10, 0}}, .addMargins = {8, 8},
     .crop = {{16, 16}}, .matchColour = true},
    {.names = "Sony ILCE-5100|Sony ILCE-QX1", .exposure = 0.25F, .addMargins = {8, 8}, .crop = {{16, 16}},
     .matchColour = false},
};

// K-5 II comes before K-5, or its -0.5 would become -0.35. The rule's name is sought in the key
// and not the reverse, so K-3 does not match K-30 and falls through to the make's -0.25.
constexpr CameraRule kPentax[] = {
    {"Pentax 645D|Pentax *ist D", -0.5F},
    {"Pentax K-01|Pentax K-30", -0.35F},
    {"Pentax K-5 II", -0.5F},
    {"Pentax K-50|Pentax K-5", -0.35F},
    {"Pentax K-7", 0},
    {"Pentax K-m", -0.5F},
    {"Pentax K-x|Pentax K-r", -0.35F},
    {.names = "Pentax K-S1", .exposure = 0, .matchColour = false},
    {"Pentax K100D|Pentax K10D|Pentax K20D", -0.35F},
    {"Pentax", -0.25F},
};

// The X names run from long to short: X100S and X100T, X100, X10, X, then the make. With X10
// first, an X100S would get -0.1 instead of 1 and lose its margins. X30 adds 6 and cuts just 6, so
// its right and bottom edges stay in place, whereas X100S with 8 and 16 loses 8 on all four sides.
constexpr CameraRule kFujifilm[] = {
    {"Fujifilm E900", -0.35F},
    {"Fujifilm F550EXR", 0.15F},
    {"Fujifilm F600EXR", -0.1F},
    {"Fujifilm F770EXR", -0.15F},
    {"Fujifilm F800EXR", 0},
    {"Fujifilm F700|Fujifilm S20Pro", -0.4F},
    {"Fujifilm HS20EXR", -0.3F},
    {"Fujifilm HS50EXR|Fujifilm HS10", -0.3F},
    {"Fujifilm IS|Fujifilm S3Pro", -0.35F},
    {"Fujifilm S5000", -0.4F},
    {"Fujifilm S6000|Fujifilm S6500", -0.3F},
    {"Fujifilm S9", -0.4F},
    {.names = "Fujifilm X-T1", .exposure = 0.25F, .matchColour = false},
    {"Fujifilm XF1", -0.35F},
    {"Fujifilm X-M1", 0.35F},
    {.names = "Fujifilm X-E2", .exposure = 0.35F, .black = 1024, .white = 16383, .look = {{-10, 0, 0, 0, 0}},
     .matchColour = false},
    {.names = "Fujifilm X-Pro1", .exposure = 0.35F, .matchColour = false},
    {.names = "Fujifilm X100S", .exposure = 1, .addMargins = {8, 8}, .crop = {{16, 16}}, .matchColour = false},
    {.names = "Fujifilm X100T", .exposure = 0.25F, .addMargins = {8, 8}, .crop = {{16, 16}}, .matchColour = false},
    {.names = "Fujifilm X100", .exposure = 0, .look = {{0, 15, 0, 0, 0}}},
    {"Fujifilm X10", -0.1F},
    {"Fujifilm X20", 0.25F},
    {.names = "Fujifilm X30", .exposure = 0.1F, .look = {{0, 20, 0, 0, 0}}, .addMargins = {6, 6}, .crop = {{6, 6}},
     .matchColour = false},
    {.names = "Fujifilm XQ1", .exposure = 0, .matchColour = false},
    {.names = "Fujifilm S1", .exposure = -0.5F, .matchColour = false},
    {"Fujifilm X", 0.25F},
    {"Fujifilm", -0.25F},
};

// Colour matching is also on by default in CameraDevelopSettings, so the exposure is what this
// rule really changes.
constexpr CameraRule kSigma[] = {
    {.names = "Sigma", .exposure = -0.25F, .matchColour = true},
};
// clang-format on

constexpr std::span<const CameraRule> kGroups[] = {kCanonEos,
                                                   kCanonEosModels,
                                                   kCanonPowerShot,
                                                   kCanonPowerShotModels,
                                                   kCanonPowerShotRevisions,
                                                   kNikon1,
                                                   kNikonD,
                                                   kNikonModels,
                                                   kNikon1Revisions,
                                                   kLeica,
                                                   kOlympus,
                                                   kOlympusModels,
                                                   kPanasonic,
                                                   kSamsung,
                                                   kSony,
                                                   kPentax,
                                                   kFujifilm,
                                                   kSigma};

} // namespace

// The spans point into constants with static storage, so they stay valid without being copied.
std::span<const std::span<const CameraRule>> CameraRuleGroups()
{
    // The order of the groups matters: families come before their models, and revisions after
    // both. With the models first, the family's -0.5 would overwrite the -0.75 that G10 had set.
    return kGroups;
}
