/*
 * strDigest.h: SHA-1, SHA-224/256, SHA-384/512 (FIPS 180) and CRC-32.
 *
 * Each algorithm runs init, any number of updates of any length, and
 * final, which pads by FIPS 180 and writes the digest big-endian.  All
 * state lives in the caller's context.
 */
#ifndef _STR_DIGEST_H_
#define _STR_DIGEST_H_ 1

#include <stl.h>

#define STR_SHA1_BLOCK_SIZE    64
#define STR_SHA256_BLOCK_SIZE  64
#define STR_SHA512_BLOCK_SIZE  128

typedef struct strSha1Context
{
    stlUInt32 mState[5];
    stlUInt32 mCountLow;     /* message length in bits, low word */
    stlUInt32 mCountHigh;    /* message length in bits, high word */
    stlUInt8  mBuffer[STR_SHA1_BLOCK_SIZE];
} strSha1Context;

/* SHA-224 and SHA-256 */
typedef struct strSha256Context
{
    stlUInt32 mState[8];
    stlUInt64 mByteCount;
    stlUInt8  mBuffer[STR_SHA256_BLOCK_SIZE];
} strSha256Context;

/* SHA-384 and SHA-512 */
typedef struct strSha512Context
{
    stlUInt64 mState[8];
    stlUInt64 mByteCount;
    stlUInt8  mBuffer[STR_SHA512_BLOCK_SIZE];
} strSha512Context;

stlStatus strSha1Init( strSha1Context * aContext, stlErrorStack * aErrorStack );
stlStatus strSha1Update( strSha1Context  * aContext,
                         const stlUInt8  * aData,
                         stlUInt64         aLength,
                         stlErrorStack   * aErrorStack );
stlStatus strSha1Final( strSha1Context * aContext,
                        stlUInt8       * aDigest,
                        stlErrorStack  * aErrorStack );

void strSha224Init( strSha256Context * aContext );
void strSha224Update( strSha256Context * aContext, const stlUInt8 * aData, stlUInt64 aLength );
void strSha224Final( strSha256Context * aContext, stlUInt8 * aDigest );

void strSha256Init( strSha256Context * aContext );
void strSha256Update( strSha256Context * aContext, const stlUInt8 * aData, stlUInt64 aLength );
void strSha256Final( strSha256Context * aContext, stlUInt8 * aDigest );

void strSha384Init( strSha512Context * aContext );
void strSha384Update( strSha512Context * aContext, const stlUInt8 * aData, stlUInt64 aLength );
void strSha384Final( strSha512Context * aContext, stlUInt8 * aDigest );

void strSha512Init( strSha512Context * aContext );
void strSha512Update( strSha512Context * aContext, const stlUInt8 * aData, stlUInt64 aLength );
void strSha512Final( strSha512Context * aContext, stlUInt8 * aDigest );

/* Block compressors: aBlockCount whole blocks of input.  The portable
 * forms always exist; the hardware forms run only where the processor has
 * the SHA extensions (strHasShaExtensions). */
void strSha1BlocksPortable( stlUInt32 * aState, const stlUInt8 * aData, stlUInt64 aBlockCount );
void strSha256BlocksPortable( stlUInt32 * aState, const stlUInt8 * aData, stlUInt64 aBlockCount );
void strSha1BlocksShaNi( stlUInt32 * aState, const stlUInt8 * aData, stlUInt64 aBlockCount );
void strSha256BlocksShaNi( stlUInt32 * aState, const stlUInt8 * aData, stlUInt64 aBlockCount );
stlBool strHasShaExtensions( void );

extern const stlUInt32 gStrSha256K[64];

/*
 * CRC-32 of ISO 3309 / ITU-T V.42 / IEEE 802.3 (reflected 0xEDB88320) folded
 * into aCrc with no initial or final inversion.  The portable form works
 * sixteen bytes per step; the carry-less multiply form folds 64-byte
 * stripes where the processor has it.
 */
#define STR_CRC32_SLICES  16

/* mTable[0] is the byte table; mTable[k] carries a byte through k further
 * zero bytes. */
typedef struct strCrc32Tables
{
    stlUInt32 mTable[STR_CRC32_SLICES][256];
} strCrc32Tables;

extern const strCrc32Tables gStrCrc32Tables;

stlUInt32 strCrc32Update( stlUInt32 aCrc, const stlUInt8 * aData, stlUInt64 aLength );
stlUInt32 strCrc32UpdatePortable( stlUInt32 aCrc, const stlUInt8 * aData, stlUInt64 aLength );
stlUInt32 strCrc32UpdateBytewise( stlUInt32 aCrc, const stlUInt8 * aData, stlUInt64 aLength );

#endif /* _STR_DIGEST_H_ */
