/*
 * ztqWideText.cpp: UTF-8 and UTF-16 for a wide-character driver.
 */
#include <ztqDef.h>
#include <ztqWideText.h>

/*
 * UTF-8 and UTF-16
 */

static void ztqPushInvalidCharacter( stlInt64 aPosition, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  DTL_ERRCODE_INVALID_CHARACTER,
                  NULL,
                  aErrorStack,
                  aPosition );
}

/*
 * Converts at most aSourceLength bytes of UTF-8 (or up to the NUL with
 * SQL_NTS) into at most aCount code units, and ends the result with a zero
 * unit: the target holds aCount + 1 units.
 */
static stlStatus ztqConvertCharToWchar( const stlChar * aSource,
                                        stlInt64        aSourceLength,
                                        SQLWCHAR      * aTarget,
                                        stlInt64        aCount,
                                        stlErrorStack * aErrorStack )
{
    // Bytes are read unsigned, since with a signed stlChar the lead-byte comparisons and masks
    // below would see negative values.
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    stlInt64         sPos    = 0;
    stlInt64         sUnits  = 0;
    stlUInt32        sCode;
    stlInt32         sExtra;
    stlInt32         i;

    // sPos counts source bytes and sUnits counts target units, and sPos moves only after a whole
    // character is stored. Running out of target room ends the loop as a success, so a caller gets
    // no sign that the text was cut.
    while( sUnits < aCount )
    {
        // This test comes before the byte is read, because a text with an explicit length need not
        // have a NUL at aSource[aSourceLength].
        if( ( aSourceLength != SQL_NTS ) && ( sPos >= aSourceLength ) )
        {
            break;
        }
        // A NUL ends the text even when aSourceLength reaches further.
        if( sSource[sPos] == 0 )
        {
            break;
        }

        // The high bits of the lead byte give the number of continuation bytes, and the remaining
        // low bits start the code. For E2 82 AC the lead gives 0x02 with two more bytes to come,
        // and the loop below builds 0x82 and then 0x20AC.
        if( sSource[sPos] < 0x80 )
        {
            sCode  = sSource[sPos];
            sExtra = 0;
        }
        else if( ( sSource[sPos] & 0xE0 ) == 0xC0 )
        {
            sCode  = sSource[sPos] & 0x1F;
            sExtra = 1;
        }
        else if( ( sSource[sPos] & 0xF0 ) == 0xE0 )
        {
            sCode  = sSource[sPos] & 0x0F;
            sExtra = 2;
        }
        else if( ( sSource[sPos] & 0xF8 ) == 0xF0 )
        {
            sCode  = sSource[sPos] & 0x07;
            sExtra = 3;
        }
        else
        {
            // Reached by a lead byte from 0x80 to 0xBF, which is a continuation byte without a
            // start, or from 0xF8 upwards.
            STL_THROW( RAMP_ERR_INVALID );
        }

        /* a continuation byte is checked before it is read: the text may end there */
        for( i = 1; i <= sExtra; i++ )
        {
            STL_TRY_THROW( ( aSourceLength == SQL_NTS ) || ( sPos + i < aSourceLength ),
                           RAMP_ERR_INVALID );
            // A NUL fails this test too, which keeps an SQL_NTS text cut off inside a character
            // from being read past its end.
            STL_TRY_THROW( ( sSource[sPos + i] & 0xC0 ) == 0x80, RAMP_ERR_INVALID );
            sCode = ( sCode << 6 ) | ( sSource[sPos + i] & 0x3F );
        }

        if( sCode > 0xFFFF )
        {
            // A surrogate pair is stored whole or not at all. With aCount 4 and sUnits 3 the
            // conversion stops at three units instead of leaving half a pair.
            if( sUnits + 2 > aCount )
            {
                break;
            }
            // For F0 9F 98 80 the code is 0x1F600; less 0x10000 it is 0xF600, whose upper ten bits
            // give 0xD83D and lower ten bits 0xDE00.
            sCode -= 0x10000;
            aTarget[sUnits++] = (SQLWCHAR)( 0xD800 + ( sCode >> 10 ) );
            aTarget[sUnits++] = (SQLWCHAR)( 0xDC00 + ( sCode & 0x3FF ) );
        }
        else
        {
            aTarget[sUnits++] = (SQLWCHAR)sCode;
        }

        sPos += 1 + sExtra;
    }

    // sUnits may equal aCount here, which is why the target needs one unit more than aCount.
    aTarget[sUnits] = 0;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        // sPos still points at the lead byte of the rejected character, so the reported position
        // is that byte, counted from 1.
        ztqPushInvalidCharacter( sPos + 1, aErrorStack );
    }
    STL_FINISH;

    // After an error the target is still a terminated string, holding the characters converted
    // before the bad one.
    aTarget[sUnits] = 0;

    return STL_FAILURE;
}

// aCount limits the units written, not the bytes read: the source must end with a NUL in every
// case, and the target must hold aCount + 1 units.
stlStatus ztqCharToWchar( const stlChar * aSource,
                          SQLWCHAR      * aTarget,
                          stlInt64        aCount,
                          stlErrorStack * aErrorStack )
{
    stlInt64 sCount = aCount;

    if( sCount == SQL_NTS )
    {
        // The byte length is enough as a unit limit, because no UTF-8 character yields more units
        // than it has bytes.
        sCount = stlStrlen( aSource ) + 1;
    }

    return ztqConvertCharToWchar( aSource, SQL_NTS, aTarget, sCount, aErrorStack );
}

// Counts code units, so a surrogate pair counts as two. The source must have a zero unit.
stlInt64 ztqStrlenW( const SQLWCHAR * aSource )
{
    stlInt64 sLength = 0;

    while( aSource[sLength] != 0 )
    {
        sLength++;
    }

    return sLength;
}

/*
 * Converts at most aCount units (up to the zero unit with SQL_NTS) into a
 * UTF-8 buffer of aTargetSize bytes, always NUL-terminated; a character
 * that does not fit ends the conversion.
 */
void ztqConvertWcharToChar( const SQLWCHAR * aSource,
                            stlInt64         aCount,
                            stlChar        * aTarget,
                            stlInt64         aTargetSize )
{
    stlUInt8 * sTarget = (stlUInt8 *)aTarget;
    stlInt64   sPos    = 0;
    stlInt64   sOut    = 0;
    stlUInt32  sCode;
    stlInt32   sBytes;

    // Without room for even the NUL the target is left untouched.
    if( aTargetSize <= 0 )
    {
        return;
    }

    while( ( aCount == SQL_NTS ) || ( sPos < aCount ) )
    {
        sCode = aSource[sPos];
        if( sCode == 0 )
        {
            break;
        }

        // The next unit is looked at only if the count covers it; with SQL_NTS it is at worst the
        // closing zero, which fails the range test.
        if( ( sCode >= 0xD800 ) && ( sCode < 0xDC00 ) &&
            ( ( aCount == SQL_NTS ) || ( sPos + 1 < aCount ) ) &&
            ( aSource[sPos + 1] >= 0xDC00 ) && ( aSource[sPos + 1] < 0xE000 ) )
        {
            // Reverses the split made in ztqConvertCharToWchar: 0xD83D 0xDE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            sCode = 0x10000 + ( ( sCode - 0xD800 ) << 10 ) + ( aSource[sPos + 1] - 0xDC00 );
            sPos += 2;
        }
        else
        {
            sPos += 1;
        }

        sBytes = ( sCode < 0x80 ) ? 1 : ( sCode < 0x800 ) ? 2 : ( sCode < 0x10000 ) ? 3 : 4;
        // The comparison is >= to keep a byte for the NUL. A three-byte character fits an empty
        // buffer of 4, but not one that already holds a byte.
        if( sOut + sBytes >= aTargetSize )
        {
            break;
        }

        // Six bits go into each continuation byte and the rest into the lead: 0xE9 becomes C3 A9,
        // and 0x20AC becomes E2 82 AC.
        switch( sBytes )
        {
            case 1:
                sTarget[sOut++] = (stlUInt8)sCode;
                break;
            case 2:
                sTarget[sOut++] = (stlUInt8)( 0xC0 | ( sCode >> 6 ) );
                sTarget[sOut++] = (stlUInt8)( 0x80 | ( sCode & 0x3F ) );
                break;
            case 3:
                sTarget[sOut++] = (stlUInt8)( 0xE0 | ( sCode >> 12 ) );
                sTarget[sOut++] = (stlUInt8)( 0x80 | ( ( sCode >> 6 ) & 0x3F ) );
                sTarget[sOut++] = (stlUInt8)( 0x80 | ( sCode & 0x3F ) );
                break;
            default:
                sTarget[sOut++] = (stlUInt8)( 0xF0 | ( sCode >> 18 ) );
                sTarget[sOut++] = (stlUInt8)( 0x80 | ( ( sCode >> 12 ) & 0x3F ) );
                sTarget[sOut++] = (stlUInt8)( 0x80 | ( ( sCode >> 6 ) & 0x3F ) );
                sTarget[sOut++] = (stlUInt8)( 0x80 | ( sCode & 0x3F ) );
                break;
        }
    }

    sTarget[sOut] = 0;
}

/* UTF-8 takes at most 3 bytes per code unit (4 per surrogate pair). */
#define ZTQ_UTF8_BYTES_PER_UNIT  3

// No target size is passed, so the buffer must have been allocated for the same aSource and
// aCount. The result is STL_SUCCESS on every path.
stlStatus ztqWcharToChar( const SQLWCHAR * aSource,
                          stlChar        * aTarget,
                          stlInt64         aCount )
{
    stlInt64 sCount = aCount;

    if( sCount == SQL_NTS )
    {
        sCount = ztqStrlenW( aSource ) + 1;
    }

    // A negative count would make the size computed below zero or less, and the converter would
    // then return without writing the NUL.
    if( sCount <= 0 )
    {
        aTarget[0] = '\0';
        return STL_SUCCESS;
    }

    /* the caller's buffer comes from ztqAllocCharBuffer with room for every unit */
    ztqConvertWcharToChar( aSource, sCount, aTarget, sCount * ZTQ_UTF8_BYTES_PER_UNIT + 1 );

    return STL_SUCCESS;
}

stlStatus ztqAllocWcharBuffer( const stlChar * aSource,
                               SQLWCHAR     ** aBuffer,
                               stlInt64        aCount,
                               stlRegionMem  * aAllocator,
                               stlErrorStack * aErrorStack )
{
    stlInt64 sCount = aCount;

    if( sCount == SQL_NTS )
    {
        sCount = stlStrlen( aSource ) + 1;
    }

    // Sizes are reckoned at two bytes per unit plus a closing zero unit, so 10 units take 22
    // bytes. The check is done in 64 bits, ahead of the cast to stlInt32, and also refuses
    // negative counts other than SQL_NTS.
    STL_TRY_THROW( ( sCount >= 0 ) && ( sCount * 2 + 2 < STL_REGION_MAX_ALLOC_SIZE ), RAMP_ERR_TOO_LONG );

    STL_TRY( stlAllocRegionMem( aAllocator,
                                (stlInt32)( sCount * 2 + 2 ),
                                (void **)aBuffer,
                                aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqAllocCharBuffer( const SQLWCHAR * aSource,
                              stlChar       ** aBuffer,
                              stlInt64         aCount,
                              stlRegionMem   * aAllocator,
                              stlErrorStack  * aErrorStack )
{
    stlInt64 sUnits;
    stlInt64 sUnitSize;

    // ztqWcharToChar counts one unit beyond the text for SQL_NTS, hence 2 here and 1 for an
    // explicit count. For 5 units at 3 bytes each this gives 18 bytes, where the conversion
    // assumes 16.
    sUnits = ( aCount == SQL_NTS ) ? ztqStrlenW( aSource ) + 2 : aCount + 1;

    /* never less than UTF-8 needs, whatever the client character set */
    sUnitSize = STL_MAX( (stlInt64)dtlGetMbMaxLength( gZtqCharacterSet ), ZTQ_UTF8_BYTES_PER_UNIT );

    STL_TRY_THROW( ( sUnits >= 0 ) && ( sUnits * sUnitSize < STL_REGION_MAX_ALLOC_SIZE ), RAMP_ERR_TOO_LONG );

    STL_TRY( stlAllocRegionMem( aAllocator,
                                (stlInt32)( sUnits * sUnitSize ),
                                (void **)aBuffer,
                                aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Text for a wide-character driver: the statement texts come from the
 * region; the short texts of connecting use a buffer of the caller.
 */
stlStatus ztqMakeWideText( const SQLCHAR * aText,
                                  stlInt64        aLength,
                                  SQLWCHAR     ** aWide,
                                  stlRegionMem  * aAllocator,
                                  stlErrorStack * aErrorStack )
{
    stlInt64 sLength = aLength;

    // Any negative length, not just SQL_NTS, means the text runs to its NUL.
    if( ( sLength == SQL_NTS ) || ( sLength < 0 ) )
    {
        sLength = stlStrlen( (const stlChar *)aText );
    }

    STL_TRY( ztqAllocWcharBuffer( (const stlChar *)aText, aWide, sLength, aAllocator, aErrorStack )
             == STL_SUCCESS );
    // sLength serves as both byte and unit limit; as units never outnumber bytes, the text is not
    // cut for lack of room. If this fails, *aWide already points at the region buffer.
    STL_TRY( ztqConvertCharToWchar( (const stlChar *)aText, sLength, *aWide, sLength, aErrorStack )
             == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Wide copy of a short connect text into a caller buffer of aUnits + 1 units. */
stlStatus ztqMakeShortWideText( const SQLCHAR * aText,
                                       SQLSMALLINT     aLength,
                                       SQLWCHAR      * aWide,
                                       stlInt64        aUnits,
                                       stlErrorStack * aErrorStack )
{
    // A missing text becomes an empty wide string, not an error.
    if( aText == NULL )
    {
        aWide[0] = 0;
        return STL_SUCCESS;
    }

    // A text longer than aUnits is cut at a character boundary and still succeeds; bytes after the
    // cut are not checked.
    return ztqConvertCharToWchar( (const stlChar *)aText,
                                  ( aLength < 0 ) ? SQL_NTS : aLength,
                                  aWide,
                                  aUnits,
                                  aErrorStack );
}
