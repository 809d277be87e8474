# The same sources for 64-bit Windows: what runs under Wine on hosts whose kernel cannot execute
# 32-bit code (no IA32 emulation), where Wine's 32-bit side cannot start.
set(ZR_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
