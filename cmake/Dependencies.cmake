# The libraries we call, all from the Debian packages of packages.txt.

find_package(Threads REQUIRED)
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Concurrent Network Sql Svg DBus)

find_package(PkgConfig REQUIRED)
pkg_check_modules(Jpeg REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(Tiff REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(Lcms REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(LibRaw REQUIRED IMPORTED_TARGET libraw_r)
pkg_check_modules(Exiv2 REQUIRED IMPORTED_TARGET exiv2)
pkg_check_modules(Fftw REQUIRED IMPORTED_TARGET fftw3f)
pkg_check_modules(Lensfun REQUIRED IMPORTED_TARGET lensfun)
pkg_check_modules(Highway REQUIRED IMPORTED_TARGET libhwy)
pkg_check_modules(Xcb REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(Fontconfig REQUIRED IMPORTED_TARGET fontconfig)

if(VELUMINE_TESTS)
    find_package(Qt5 5.15 REQUIRED COMPONENTS Test)
    find_package(GTest REQUIRED)
    find_package(benchmark REQUIRED)
    include(GoogleTest)
endif()
