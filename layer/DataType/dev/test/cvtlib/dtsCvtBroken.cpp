/*
 * dtsCvtBroken.cpp: conversion libraries that load but cannot serve: the
 * UHC one lacks its second table, the GB18030 one has tables far shorter
 * than their moduli, and the bad-entry UHC one maps a code to a byte that
 * is no UTF-8 character.
 */
#include <cstdint>

#define DTS_BROKEN_EXPORT extern "C" __attribute__(( visibility( "default" ) ))

#if defined( DTS_BROKEN_UHC )
DTS_BROKEN_EXPORT const uint32_t DTS_UTF8_UHC_HASH[16] = { 0 };
#elif defined( DTS_BROKEN_GB18030 )
DTS_BROKEN_EXPORT const uint32_t DTS_UTF8_GB18030_HASH[16] = { 0 };
DTS_BROKEN_EXPORT const uint32_t DTS_GB18030_UTF8_HASH[16] = { 0 };
#else
DTS_BROKEN_EXPORT const uint32_t DTS_UTF8_UHC_HASH[77377] = { 0 };
DTS_BROKEN_EXPORT const uint32_t DTS_UHC_UTF8_HASH[32191] = { 0, 0, 0xFF };
#endif
