/*
 * ztqWideText.h: UTF-8 and UTF-16 for a wide-character driver.
 */
#ifndef _ZTQ_WIDE_TEXT_H_
#define _ZTQ_WIDE_TEXT_H_ 1

#include <ztqDef.h>

stlStatus ztqCharToWchar( const stlChar * aSource,
                          SQLWCHAR      * aTarget,
                          stlInt64        aCount,
                          stlErrorStack * aErrorStack );
stlStatus ztqWcharToChar( const SQLWCHAR * aSource,
                          stlChar        * aTarget,
                          stlInt64         aCount );
stlInt64  ztqStrlenW( const SQLWCHAR * aSource );
stlStatus ztqAllocWcharBuffer( const stlChar * aSource,
                               SQLWCHAR     ** aBuffer,
                               stlInt64        aCount,
                               stlRegionMem  * aAllocator,
                               stlErrorStack * aErrorStack );
stlStatus ztqAllocCharBuffer( const SQLWCHAR * aSource,
                              stlChar       ** aBuffer,
                              stlInt64         aCount,
                              stlRegionMem   * aAllocator,
                              stlErrorStack  * aErrorStack );

/*
 * At most aCount units (to the zero unit with SQL_NTS) into a UTF-8 buffer
 * of aTargetSize bytes, always NUL-terminated; a character that does not
 * fit ends the text.
 */
void      ztqConvertWcharToChar( const SQLWCHAR * aSource,
                                 stlInt64         aCount,
                                 stlChar        * aTarget,
                                 stlInt64         aTargetSize );
/* A statement text in UTF-16, taken from the region. */
stlStatus ztqMakeWideText( const SQLCHAR * aText,
                           stlInt64        aLength,
                           SQLWCHAR     ** aWide,
                           stlRegionMem  * aAllocator,
                           stlErrorStack * aErrorStack );
/* A short connect text in UTF-16, into a caller buffer of aUnits + 1 units. */
stlStatus ztqMakeShortWideText( const SQLCHAR * aText,
                                SQLSMALLINT     aLength,
                                SQLWCHAR      * aWide,
                                stlInt64        aUnits,
                                stlErrorStack * aErrorStack );

#endif /* _ZTQ_WIDE_TEXT_H_ */
