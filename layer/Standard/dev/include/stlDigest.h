/*
 * stlDigest.h: SHA digests (FIPS 180), CRC-32 and the password digest the
 * ODBC driver sends at connect.
 */
#ifndef _STL_DIGEST_H_
#define _STL_DIGEST_H_ 1

#include <stlDef.h>
#include <stlError.h>

/* Algorithm numbers of stlDigest */
#define STL_DIGEST_SHA1    1
#define STL_DIGEST_SHA224  224
#define STL_DIGEST_SHA256  256
#define STL_DIGEST_SHA384  384
#define STL_DIGEST_SHA512  512

/* Digest lengths in bytes */
#define STL_DIGEST_SHA1_LENGTH    20
#define STL_DIGEST_SHA224_LENGTH  28
#define STL_DIGEST_SHA256_LENGTH  32
#define STL_DIGEST_SHA384_LENGTH  48
#define STL_DIGEST_SHA512_LENGTH  64
#define STL_DIGEST_MAX_LENGTH     STL_DIGEST_SHA512_LENGTH

/* 40 lowercase hexadecimal digits and a NUL */
#define STL_ENCRYPTED_PASSWORD_SIZE  ( 2 * STL_DIGEST_SHA1_LENGTH + 1 )

/*
 * Digest of aLength bytes by algorithm number into aDigest (room for
 * STL_DIGEST_MAX_LENGTH covers every algorithm); aDigestLength receives the
 * digest's length.  An unknown number fails with STL_ERRCODE_INVALID_ARGUMENT.
 */
stlStatus stlDigest( const stlUInt8 * aData,
                     stlUInt64        aLength,
                     stlInt32         aAlgorithm,
                     stlUInt8       * aDigest,
                     stlInt32       * aDigestLength,
                     stlErrorStack  * aErrorStack );

/*
 * Folds aLength bytes into *aCrc, byte by byte as
 * crc = (crc >> 8) ^ table[(crc ^ byte) & 0xFF], with no initial value and
 * no final inversion: the usual CRC-32 starts from 0xFFFFFFFF and inverts
 * the result.  A value carried from call to call continues the checksum
 * over the concatenated data.  A length <= 0 leaves the value unchanged.
 */
void stlCrc32( const void * aData, stlInt32 aLength, stlUInt32 * aCrc );

/*
 * SHA-1 of exactly aLength bytes of the password written as 40 lowercase
 * hexadecimal digits and a NUL into aBuffer, which must hold
 * STL_ENCRYPTED_PASSWORD_SIZE bytes (a smaller buffer or a negative length
 * fails with STL_ERRCODE_INVALID_ARGUMENT and writes nothing).
 */
stlStatus stlMakeEncryptedPassword( const stlChar * aPassword,
                                    stlInt32        aLength,
                                    stlChar       * aBuffer,
                                    stlInt32        aBufferSize,
                                    stlErrorStack * aErrorStack );

#endif /* _STL_DIGEST_H_ */
