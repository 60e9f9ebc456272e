# Anchors of the digest benchmark: OpenSSL's SHA and zlib's crc32 run in the
# same program when their development files are installed; the benchmark
# builds without them.
find_package(OpenSSL QUIET COMPONENTS Crypto)
find_package(ZLIB QUIET)

if(TARGET vellumstdBench)
  if(OpenSSL_FOUND)
    target_link_libraries(vellumstdBench PRIVATE OpenSSL::Crypto)
    target_compile_definitions(vellumstdBench PRIVATE STL_BENCH_HAVE_OPENSSL=1)
  endif()
  if(ZLIB_FOUND)
    target_link_libraries(vellumstdBench PRIVATE ZLIB::ZLIB)
    target_compile_definitions(vellumstdBench PRIVATE STL_BENCH_HAVE_ZLIB=1)
  endif()
endif()
