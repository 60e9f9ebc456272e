/*
 * stlMemorys.h: heap allocation, fixed-width copies, byte functions, powers,
 * the layer's version record and a few thin C-library wrappers.
 */
#ifndef _STL_MEMORYS_H_
#define _STL_MEMORYS_H_ 1

#include <stlDef.h>
#include <stlError.h>

/* Heap */
stlStatus stlAllocHeap( void ** aAddr, stlUInt64 aSize, stlErrorStack * aErrorStack );
void      stlFreeHeap( void * aAddr );

/* Straight-line copies of 0..8 bytes, unaligned; gCopyFunc[n] copies n bytes. */
typedef void (*stlCopyFunc)( void * aDest, const void * aSource );

void stlCopy0Bytes( void * aDest, const void * aSource );
void stlCopy1Bytes( void * aDest, const void * aSource );
void stlCopy2Bytes( void * aDest, const void * aSource );
void stlCopy3Bytes( void * aDest, const void * aSource );
void stlCopy4Bytes( void * aDest, const void * aSource );
void stlCopy5Bytes( void * aDest, const void * aSource );
void stlCopy6Bytes( void * aDest, const void * aSource );
void stlCopy7Bytes( void * aDest, const void * aSource );
void stlCopy8Bytes( void * aDest, const void * aSource );

/* Nine entries, because 0 is a valid length as well as 1 to 8. A length of 9 or more has no entry,
   so a caller must check the length before using it as the index. */
#define STL_COPY_FUNC_COUNT  9
extern const stlCopyFunc gCopyFunc[STL_COPY_FUNC_COUNT];

/* Bytes */
stlInt32 stlMemcmp( const void * aBuffer1, const void * aBuffer2, stlSize aCount );
void   * stlMemchr( const void * aBuffer, stlInt32 aChar, stlSize aCount );
void   * stlMemmove( void * aDest, const void * aSource, stlSize aCount );
void   * stlMemset( void * aBuffer, stlInt32 aValue, stlSize aCount );

/* Numbers: entry k of the table is the double nearest to 10^(k - 308). */
#define STL_POW10_MIN_EXPONENT   ( -308 )
#define STL_POW10_MAX_EXPONENT   308
/* Both ends and zero count, hence the + 1: 308 - ( -308 ) + 1 = 617 entries. */
#define STL_POW10_TABLE_SIZE     ( STL_POW10_MAX_EXPONENT - STL_POW10_MIN_EXPONENT + 1 )

/* Power p sits at index p + 308: 10^-308 at 0, 10^0 at 308, 10^308 at 616. An exponent outside
   -308..308 would index past the array, so it must be range-checked first. */
extern const stlFloat64 stlPredefined10PowValues[STL_POW10_TABLE_SIZE];

stlBool   stlGet10Pow( stlInt32 aPower, stlFloat64 * aResult, stlErrorStack * aErrorStack );
stlStatus stlPow( stlFloat64      aBase,
                  stlFloat64      aExponent,
                  stlFloat64    * aResult,
                  stlErrorStack * aErrorStack );
/* The lowest 64-bit value, -9223372036854775808, has no positive counterpart in the return type,
   whose maximum is 9223372036854775807. */
stlInt64  stlAbsInt64( stlInt64 aValue );

/* Version */
#define STL_VERSION_CODE_NAME_SIZE  4

typedef struct stlVersionInfo
{
    /* Readers must stop after STL_VERSION_CODE_NAME_SIZE characters, since a plain string read
       would run on into mMajor. */
    stlChar  mCodeName[STL_VERSION_CODE_NAME_SIZE];   /* not NUL-terminated */
    stlInt32 mMajor;
    stlInt32 mMinor;
    stlInt32 mPatch;
    stlInt32 mRevision;
} stlVersionInfo;

/* Four name bytes plus four 32-bit numbers, 4 + 4 * 4 = 20, so there is no padding. Adding or
   widening a field stops the build here until the size is reconsidered. */
static_assert( sizeof( stlVersionInfo ) == 20 );

void    stlGetVersionInfo( stlVersionInfo * aVersionInfo );
stlBool stlMatchVersion( const stlVersionInfo * aVersionInfo1, const stlVersionInfo * aVersionInfo2 );
void    stlGetVersionString( stlChar * aBuffer, stlInt32 aSize );
void    stlShowVersionInfo( void );
void    stlShowCopyright( void );

/* Others */
stlInt32 stlIgnorePrintf( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );
/* As with the C library's bsearch, the array must already be sorted in the order aCompare defines,
   and with duplicates any matching element may be the one found. */
void   * stlBSearch( const void * aKey,
                     const void * aBase,
                     stlSize      aCount,
                     stlSize      aSize,
                     stlInt32  (* aCompare)( const void *, const void * ) );
stlInt32 stlRand( void );
void     stlSRand( stlUInt32 aSeed );

#endif /* _STL_MEMORYS_H_ */
