/*
 * stnAddr.cpp: socket addresses and the text forms of IPv4 and IPv6
 * addresses (dotted decimal; RFC 4291 section 2.2 text for IPv6).
 */
#include <cstring>
#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <stn.h>

namespace
{

#define STN_IPV4_SIZE   4
#define STN_IPV6_SIZE   16
// The IPv6 code works on 16-bit groups, high byte first, so this must stay half of STN_IPV6_SIZE:
// group i is bytes 2 * i and 2 * i + 1.
#define STN_IPV6_WORDS  8

// Reports the text from where reading stopped, not the whole address: "1.2.x.4" gives "invalid
// address(x.4)". Text that ends too early, such as "1.2", gives empty parentheses.
void stnPushInvalidAddress( const stlChar * aStopped, stlErrorStack * aErrorStack )
{
    stlChar sDetail[STL_MAX_ERROR_DETAIL];

    (void)stlSnprintf( sDetail, sizeof( sDetail ), "invalid address(%s)", aStopped );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_NETWORK_ADDRESS, sDetail, aErrorStack );
}

// aFormat must hold exactly one integer conversion, which takes aFamily.
void stnPushFamilyError( const stlChar * aFormat, stlInt32 aFamily, stlErrorStack * aErrorStack )
{
    stlChar sDetail[64];

    (void)stlSnprintf( sDetail, sizeof( sDetail ), aFormat, aFamily );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_SUPPORTED_FUNCTION, sDetail, aErrorStack );
}

// Gives 0 to 15, or -1 for any other character. The terminating NUL also gives -1, which is what
// stops the digit loop of stnParseIpv6 at the end of the text.
inline stlInt32 stnHexValue( stlChar aChar )
{
    if( ( aChar >= '0' ) && ( aChar <= '9' ) )
    {
        return aChar - '0';
    }
    if( ( aChar >= 'a' ) && ( aChar <= 'f' ) )
    {
        return aChar - 'a' + 10;
    }
    if( ( aChar >= 'A' ) && ( aChar <= 'F' ) )
    {
        return aChar - 'A' + 10;
    }
    return -1;
}

/*
 * Reads four decimal numbers of 0..255 separated by single dots; the text
 * must end there.  On failure *aStop is where reading stopped.
 */
stlBool stnParseIpv4( const stlChar * aText, stlUInt8 * aBytes, const stlChar ** aStop )
{
    const stlChar * sPos = aText;
    stlInt32        sPart;
    stlInt32        sValue;

    for( sPart = 0; sPart < STN_IPV4_SIZE; sPart++ )
    {
        // A dot is required before every part but the first. In "1..2.3" the first dot is skipped
        // here and the second one then fails the digit test below.
        if( sPart > 0 )
        {
            if( *sPos != '.' )
            {
                *aStop = sPos;
                return STL_FALSE;
            }
            sPos++;
        }

        // Without this test an empty part would pass through the loop below and be stored as 0.
        if( stlIsAsciiDigit( *sPos ) == STL_FALSE )
        {
            *aStop = sPos;
            return STL_FALSE;
        }

        sValue = 0;
        while( stlIsAsciiDigit( *sPos ) == STL_TRUE )
        {
            sValue = sValue * 10 + ( *sPos - '0' );
            // Tested after each digit, so sValue never passes 2559 (255 * 10 + 9) and cannot
            // overflow however long the text is. "256" stops at its "6". Leading zeros do not mean
            // octal: "010" is 10.
            if( sValue > 255 )
            {
                *aStop = sPos;
                return STL_FALSE;
            }
            sPos++;
        }
        // Bytes are stored as they are read, so a failure further on leaves aBytes partly filled.
        // Callers pass a scratch buffer for that reason.
        aBytes[sPart] = (stlUInt8)sValue;
    }

    if( *sPos != '\0' )
    {
        *aStop = sPos;
        return STL_FALSE;
    }

    return STL_TRUE;
}

/*
 * Reads groups of one to four hexadecimal digits separated by ":", at most
 * one "::" for one or more zero groups, and an optional dotted IPv4 address
 * in place of the last two groups.
 */
stlBool stnParseIpv6( const stlChar * aText, stlUInt8 * aBytes, const stlChar ** aStop )
{
    const stlChar * sPos       = aText;
    const stlChar * sGroup;
    // Only the first sCount words are set while reading; the gap handling after the loop fills the
    // rest.
    stlUInt16       sWords[STN_IPV6_WORDS];
    stlInt32        sCount     = 0;
    stlInt32        sGap       = -1;    /* index of the word where "::" stands */
    stlInt32        sDigits;
    stlInt32        sValue;
    stlInt32        sMove;
    stlInt32        i;

    if( *sPos == ':' )
    {
        /* a leading colon must be part of "::" */
        if( sPos[1] != ':' )
        {
            *aStop = sPos;
            return STL_FALSE;
        }
        // Both colons are skipped here, so the text "::" has nothing left to read: the loop is not
        // entered and all eight words become zero.
        sGap  = 0;
        sPos += 2;
    }

    // The text may end at this point only once a "::" was seen. Without one the loop is entered
    // even on empty text, so that "" fails the test for missing digits.
    while( ( *sPos != '\0' ) || ( sGap < 0 ) )
    {
        sGroup  = sPos;
        sValue  = 0;
        sDigits = 0;
        while( stnHexValue( *sPos ) >= 0 )
        {
            sValue = ( sValue << 4 ) | stnHexValue( *sPos );
            sDigits++;
            sPos++;
            // Stops after the fifth digit, which is enough for the length test below to refuse the
            // group and keeps sValue within 20 bits.
            if( sDigits > 4 )
            {
                break;
            }
        }

        if( ( *sPos == '.' ) && ( sDigits > 0 ) )
        {
            /* the dotted IPv4 tail: two groups, and the end of the text */
            if( sCount > STN_IPV6_WORDS - 2 )
            {
                *aStop = sGroup;
                return STL_FALSE;
            }
            // aBytes serves as scratch space here; its first four bytes are overwritten by the
            // final loop. On failure stnParseIpv4 has already set *aStop.
            if( stnParseIpv4( sGroup, aBytes, aStop ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            sWords[sCount]     = (stlUInt16)( ( aBytes[0] << 8 ) | aBytes[1] );
            sWords[sCount + 1] = (stlUInt16)( ( aBytes[2] << 8 ) | aBytes[3] );
            sCount += 2;
            // stnParseIpv4 succeeds only at the end of the text, so sPos can go straight there; a
            // wrong group count is then reported from that point.
            sPos    = sGroup + strlen( sGroup );
            break;
        }

        // The count test also keeps a ninth group from being written past the end of sWords.
        if( ( sDigits == 0 ) || ( sDigits > 4 ) || ( sCount == STN_IPV6_WORDS ) )
        {
            *aStop = sGroup;
            return STL_FALSE;
        }

        sWords[sCount++] = (stlUInt16)sValue;

        if( *sPos == '\0' )
        {
            break;
        }
        if( *sPos != ':' )
        {
            *aStop = sPos;
            return STL_FALSE;
        }
        sPos++;

        // One colon is already skipped, so a second one here makes "::". Only one is allowed,
        // because in "1::2::3" nothing tells how many zero groups each one stands for.
        if( *sPos == ':' )
        {
            if( sGap >= 0 )
            {
                *aStop = sPos;
                return STL_FALSE;
            }
            // The words read so far stand before the gap: "fe80::1" sets sGap to 1. If the text
            // ends right after "::", the loop condition ends the reading.
            sGap = sCount;
            sPos++;
        }
        else if( *sPos == '\0' )
        {
            /* a trailing colon must be part of "::" */
            *aStop = sPos - 1;
            return STL_FALSE;
        }
    }

    if( sGap >= 0 )
    {
        /* "::" stands for at least one group */
        if( sCount == STN_IPV6_WORDS )
        {
            *aStop = aText;
            return STL_FALSE;
        }
        // The groups after the gap belong at the end of the address. For "fe80::1" sCount is 2 and
        // sGap is 1, so one word moves from index 1 to index 7 and words 1 to 6 become zero.
        sMove = sCount - sGap;
        // Copies from the last word backwards because the ranges can overlap: in "1::2:3:4:5:6:7"
        // words 1 to 6 move to 2 to 7, and a forward copy would overwrite words not yet moved.
        for( i = 1; i <= sMove; i++ )
        {
            sWords[STN_IPV6_WORDS - i] = sWords[sCount - i];
        }
        for( i = sGap; i < STN_IPV6_WORDS - sMove; i++ )
        {
            sWords[i] = 0;
        }
    }
    else if( sCount != STN_IPV6_WORDS )
    {
        *aStop = sPos;
        return STL_FALSE;
    }

    // Shifting instead of copying the words puts the high byte first whatever the byte order of
    // the machine.
    for( i = 0; i < STN_IPV6_WORDS; i++ )
    {
        aBytes[2 * i]     = (stlUInt8)( sWords[i] >> 8 );
        aBytes[2 * i + 1] = (stlUInt8)( sWords[i] & 0xFF );
    }

    return STL_TRUE;
}

void stnFormatIpv4( const stlUInt8 * aBytes, stlChar * aText, stlSize aSize )
{
    (void)stlSnprintf( aText, aSize, "%d.%d.%d.%d",
                       (stlInt32)aBytes[0], (stlInt32)aBytes[1], (stlInt32)aBytes[2], (stlInt32)aBytes[3] );
}

/* Writes the IPv6 text into aText, which holds STL_IPV6_TEXT_BUFFER_SIZE bytes. */
void stnFormatIpv6( const stlUInt8 * aBytes, stlChar * aText )
{
    stlUInt32  sWords[STN_IPV6_WORDS];
    stlInt32   sBestStart = -1;
    stlInt32   sBestLen   = 0;
    stlInt32   sRunStart  = -1;
    stlInt32   sRunLen    = 0;
    stlChar  * sPos       = aText;
    stlChar  * sEnd       = aText + STL_IPV6_TEXT_BUFFER_SIZE;
    stlInt32   i;

    for( i = 0; i < STN_IPV6_WORDS; i++ )
    {
        sWords[i] = ( (stlUInt32)aBytes[2 * i] << 8 ) | aBytes[2 * i + 1];
    }

    /* the longest run of two or more zero groups; the first of equal runs */
    for( i = 0; i < STN_IPV6_WORDS; i++ )
    {
        if( sWords[i] == 0 )
        {
            if( sRunStart < 0 )
            {
                sRunStart = i;
                sRunLen   = 0;
            }
            sRunLen++;
            // The strict comparison keeps the first of equal runs: 1:0:0:2:0:0:3:4 is written as
            // "1::2:0:0:3:4". A single zero group never qualifies and is written as "0".
            if( ( sRunLen >= 2 ) && ( sRunLen > sBestLen ) )
            {
                sBestStart = sRunStart;
                sBestLen   = sRunLen;
            }
        }
        else
        {
            // Only the start is cleared; sRunLen is set back to 0 when the next run begins.
            sRunStart = -1;
        }
    }

    for( i = 0; i < STN_IPV6_WORDS; i++ )
    {
        if( ( sBestStart >= 0 ) && ( i >= sBestStart ) && ( i < sBestStart + sBestLen ) )
        {
            // A run writes one colon only. The second colon of "::" comes from the group after the
            // run, or from the test after the loop when the run reaches the end.
            if( i == sBestStart )
            {
                *sPos++ = ':';
            }
            continue;
        }

        if( i > 0 )
        {
            *sPos++ = ':';
        }

        if( ( i == 6 ) && ( sBestStart == 0 ) &&
            ( ( sBestLen == 6 ) || ( ( sBestLen == 5 ) && ( sWords[5] == 0xFFFF ) ) ) )
        {
            stnFormatIpv4( aBytes + 12, sPos, sEnd - sPos );
            // stnFormatIpv4 has already ended the text with a NUL, so the closing steps below are
            // not needed.
            return;
        }

        sPos += stlSnprintf( sPos, sEnd - sPos, "%x", sWords[i] );
    }

    // Supplies the second colon for a run that no group follows: "fe80:" becomes "fe80::", and an
    // all-zero address gets its two colons.
    if( ( sBestStart >= 0 ) && ( sBestStart + sBestLen == STN_IPV6_WORDS ) )
    {
        *sPos++ = ':';
    }
    *sPos = '\0';
}

}  // namespace

// Fills aAddress with 4 or 16 bytes in network order. Only numeric text is accepted; host names go
// through stnResolveHostAddr.
stlStatus stnGetBinAddrFromStr( stlInt32        aFamily,
                                const stlChar * aText,
                                void          * aAddress,
                                stlErrorStack * aErrorStack )
{
    stlUInt8        sBytes[STN_IPV6_SIZE];
    // A null text is read as an empty one and so ends as an invalid address instead of being
    // dereferenced.
    const stlChar * sText = ( aText != NULL ) ? aText : "";
    const stlChar * sStop = sText;

    if( aFamily == AF_INET )
    {
        STL_TRY_THROW( stnParseIpv4( sText, sBytes, &sStop ) == STL_TRUE, RAMP_ERR_INVALID );
        // Copied only after the whole text was accepted, so aAddress keeps its old content on
        // failure.
        memcpy( aAddress, sBytes, STN_IPV4_SIZE );
    }
    else if( aFamily == AF_INET6 )
    {
        STL_TRY_THROW( stnParseIpv6( sText, sBytes, &sStop ) == STL_TRUE, RAMP_ERR_INVALID );
        memcpy( aAddress, sBytes, STN_IPV6_SIZE );
    }
    else
    {
        STL_THROW( RAMP_ERR_FAMILY );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        stnPushInvalidAddress( sStop, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_FAMILY )
    {
        stnPushFamilyError( "not supported address format(%d)", aFamily, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stnGetStrAddrFromBin( stlInt32        aFamily,
                                const void    * aAddress,
                                stlChar       * aText,
                                stlSize         aTextSize,
                                stlErrorStack * aErrorStack )
{
    stlChar sText[STL_IPV6_TEXT_BUFFER_SIZE];

    if( aFamily == AF_INET )
    {
        STL_TRY_THROW( aTextSize >= STL_IPV4_TEXT_BUFFER_SIZE, RAMP_ERR_SPACE );
        stnFormatIpv4( (const stlUInt8 *)aAddress, aText, aTextSize );
    }
    else if( aFamily == AF_INET6 )
    {
        stnFormatIpv6( (const stlUInt8 *)aAddress, sText );
        // The text is built in sText first, so a short buffer is refused before aText is touched.
        // "::1" needs only 4 bytes.
        STL_TRY_THROW( strlen( sText ) < aTextSize, RAMP_ERR_SPACE );
        memcpy( aText, sText, strlen( sText ) + 1 );
    }
    else
    {
        STL_THROW( RAMP_ERR_FAMILY );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SPACE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_SPACE,
                      "too short address string buffer", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_FAMILY )
    {
        stnPushFamilyError( "not supported address format(%d)", aFamily, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Sets only the fields named below, so the caller must have initialised the rest of aSockAddr. The
// family is stored before the address is read, so a failure can leave the structure partly
// changed.
stlStatus stnSetSockAddr( stlSockAddr   * aSockAddr,
                          stlInt32        aFamily,
                          const stlChar * aAddress,
                          stlInt32        aPort,
                          const stlChar * aPath,
                          stlErrorStack * aErrorStack )
{
    struct if_nameindex * sInterfaces;
    struct if_nameindex * sInterface;
    stlSize               sPathLen;

    switch( aFamily )
    {
        case AF_INET:
            aSockAddr->mSa4.sin_family = AF_INET;
            STL_TRY( stnGetBinAddrFromStr( AF_INET, aAddress, &aSockAddr->mSa4.sin_addr, aErrorStack )
                     == STL_SUCCESS );
            // Port 0 means "not given": the port already in aSockAddr stays.
            if( aPort != 0 )
            {
                aSockAddr->mSa4.sin_port = htons( (stlUInt16)aPort );
            }
            break;

        case AF_INET6:
            aSockAddr->mSa6.sin6_family   = AF_INET6;
            aSockAddr->mSa6.sin6_flowinfo = 0;
            STL_TRY( stnGetBinAddrFromStr( AF_INET6, aAddress, &aSockAddr->mSa6.sin6_addr, aErrorStack )
                     == STL_SUCCESS );
            if( aPort != 0 )
            {
                aSockAddr->mSa6.sin6_port = htons( (stlUInt16)aPort );
            }
            /* the scope of the first interface that is not the loopback */
            sInterfaces = if_nameindex();
            // A failed listing is not an error; sin6_scope_id then keeps the value it had, as it
            // does when only the loopback is found.
            if( sInterfaces != NULL )
            {
                // The list has no count; an entry with index 0 marks its end.
                for( sInterface = sInterfaces; sInterface->if_index != 0; sInterface++ )
                {
                    if( strcmp( sInterface->if_name, "lo" ) != 0 )
                    {
                        aSockAddr->mSa6.sin6_scope_id = sInterface->if_index;
                        // Leaves only the search loop, so the list is still freed below.
                        break;
                    }
                }
                if_freenameindex( sInterfaces );
            }
            break;

        case AF_UNIX:
            aSockAddr->mSaUn.sun_family = AF_UNIX;
            // A null path leaves sun_path as it was and still succeeds.
            if( aPath != NULL )
            {
                /* a path the address cannot hold is refused, never cut to
                 * another path */
                sPathLen = strlen( aPath );
                STL_TRY_THROW( sPathLen <= STL_MAX_UNIX_PATH_LEN, RAMP_ERR_PATH_TOO_LONG );
                // The extra byte is the NUL, so sun_path must hold STL_MAX_UNIX_PATH_LEN + 1
                // bytes.
                memcpy( aSockAddr->mSaUn.sun_path, aPath, sPathLen + 1 );
            }
            break;

        default:
            STL_THROW( RAMP_ERR_FAMILY );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PATH_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NAME_TOO_LONG, NULL, aErrorStack, aPath );
    }
    STL_CATCH( RAMP_ERR_FAMILY )
    {
        stnPushFamilyError( "not supported address family(%d)", aFamily, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// The reverse of stnSetSockAddr. An IPv4 or IPv6 address fills aAddress and, if not null, aPort in
// host byte order; a Unix address fills only aPath. Outputs that do not belong to the family are
// left alone, so callers should not read them.
stlStatus stnGetSockAddr( const stlSockAddr * aSockAddr,
                          stlChar           * aAddress,
                          stlSize             aAddressSize,
                          stlInt32          * aPort,
                          stlChar           * aPath,
                          stlSize             aPathSize,
                          stlErrorStack     * aErrorStack )
{
    stlSize sPathLen;

    switch( aSockAddr->mSa.sa_family )
    {
        case AF_INET:
            STL_TRY( stnGetStrAddrFromBin( AF_INET, &aSockAddr->mSa4.sin_addr, aAddress, aAddressSize,
                                           aErrorStack ) == STL_SUCCESS );
            if( aPort != NULL )
            {
                *aPort = ntohs( aSockAddr->mSa4.sin_port );
            }
            break;

        case AF_INET6:
            STL_TRY( stnGetStrAddrFromBin( AF_INET6, &aSockAddr->mSa6.sin6_addr, aAddress, aAddressSize,
                                           aErrorStack ) == STL_SUCCESS );
            if( aPort != NULL )
            {
                *aPort = ntohs( aSockAddr->mSa6.sin6_port );
            }
            break;

        case AF_UNIX:
            if( ( aPath != NULL ) && ( aPathSize > 0 ) )
            {
                /* a kernel-filled path may fill sun_path without a NUL */
                sPathLen = strnlen( aSockAddr->mSaUn.sun_path, sizeof( aSockAddr->mSaUn.sun_path ) );
                // Unlike stnSetSockAddr, this cuts a path that does not fit and still succeeds: a
                // 20-byte path with aPathSize 10 gives its first 9 bytes and a NUL.
                sPathLen = STL_MIN( sPathLen, aPathSize - 1 );
                memcpy( aPath, aSockAddr->mSaUn.sun_path, sPathLen );
                aPath[sPathLen] = '\0';
            }
            break;

        default:
            STL_THROW( RAMP_ERR_FAMILY );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FAMILY )
    {
        stnPushFamilyError( "not supported address family(%d)", aSockAddr->mSa.sa_family, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus stnGetSockAddrIp( const stlSockAddr * aSockAddr,
                            stlChar           * aAddress,
                            stlSize             aAddressSize,
                            stlErrorStack     * aErrorStack )
{
    static const stlUInt8 sMappedPrefix[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF };
    const stlChar *       sPrefix = "::ffff:";
    stlSize               sPrefixLen = strlen( sPrefix );

    switch( aSockAddr->mSa.sa_family )
    {
        case AF_INET:
            STL_TRY( stnGetStrAddrFromBin( AF_INET, &aSockAddr->mSa4.sin_addr, aAddress, aAddressSize,
                                           aErrorStack ) == STL_SUCCESS );
            break;

        case AF_INET6:
            STL_TRY( stnGetStrAddrFromBin( AF_INET6, &aSockAddr->mSa6.sin6_addr, aAddress, aAddressSize,
                                           aErrorStack ) == STL_SUCCESS );
            // The raw bytes are compared because the text alone can mislead: "::ffff:1:2:3" starts
            // with the same seven characters but is not a mapped IPv4 address.
            if( ( memcmp( &aSockAddr->mSa6.sin6_addr, sMappedPrefix, sizeof( sMappedPrefix ) ) == 0 ) &&
                ( aAddressSize > sPrefixLen ) &&
                ( strncmp( aAddress, sPrefix, sPrefixLen ) == 0 ) )
            {
                // Source and target overlap in the same buffer, which memcpy does not allow. The
                // moved length includes the NUL.
                memmove( aAddress, aAddress + sPrefixLen, strlen( aAddress + sPrefixLen ) + 1 );
            }
            break;

        default:
            STL_THROW( RAMP_ERR_FAMILY );
    }

    // Reached only after a successful conversion, so aAddressSize is at least 1 here. It writes
    // the last byte of the buffer, so the size passed must be the real one.
    aAddress[aAddressSize - 1] = '\0';

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FAMILY )
    {
        stnPushFamilyError( "not supported address family(%d)", aSockAddr->mSa.sa_family, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Looks the host up and writes the first address found as text; further results are ignored. The
// lookup can block while a name server is asked.
stlStatus stnResolveHostAddr( const stlChar * aHost,
                              stlInt32        aFamily,
                              stlChar       * aAddress,
                              stlSize         aAddressSize,
                              stlErrorStack * aErrorStack )
{
    struct addrinfo   sHints;
    struct addrinfo * sResult = NULL;
    stlChar           sDetail[STL_MAX_ERROR_DETAIL];
    const void      * sBytes;

    // Must come first: the casts below treat every family other than AF_INET as IPv6.
    STL_TRY_THROW( ( aFamily == AF_INET ) || ( aFamily == AF_INET6 ), RAMP_ERR_FAMILY );

    memset( &sHints, 0, sizeof( sHints ) );
    sHints.ai_family   = aFamily;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type.
    sHints.ai_socktype = SOCK_STREAM;
    // The order matters: a null or empty host never reaches getaddrinfo, and sResult is looked at
    // only after the call succeeded.
    STL_TRY_THROW( ( aHost != NULL ) && ( aHost[0] != '\0' ) &&
                   ( getaddrinfo( aHost, NULL, &sHints, &sResult ) == 0 ) && ( sResult != NULL ),
                   RAMP_ERR_UNKNOWN_HOST );

    // The family in sHints limits the results to aFamily, which is what makes these casts valid.
    sBytes = ( aFamily == AF_INET ) ? (const void *)&( (struct sockaddr_in *)sResult->ai_addr )->sin_addr
                                    : (const void *)&( (struct sockaddr_in6 *)sResult->ai_addr )->sin6_addr;
    // The conversion has already pushed its error, so this path only frees the list and returns.
    // sBytes points into the list, which must therefore live until the conversion is done.
    if( stnGetStrAddrFromBin( aFamily, sBytes, aAddress, aAddressSize, aErrorStack ) != STL_SUCCESS )
    {
        freeaddrinfo( sResult );
        return STL_FAILURE;
    }
    freeaddrinfo( sResult );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FAMILY )
    {
        stnPushFamilyError( "not supported address format(%d)", aFamily, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_UNKNOWN_HOST )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "unknown host(%s)", ( aHost != NULL ) ? aHost : "" );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_NETWORK_ADDRESS, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}
