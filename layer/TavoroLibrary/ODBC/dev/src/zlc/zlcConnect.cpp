/*
 * zlcConnect.cpp: the connect road shared by SQLConnect, SQLDriverConnect
 * and failover: the locator lookup, the privilege clause of the password,
 * the user name and password as the server takes them, and the session's
 * opening.
 */
#include <zlDef.h>
#include <zlc.h>
#include <zld.h>
#include <zlcc.h>

// Sizes the stack buffer that receives this process's program name, which zlccConnect is given
// together with the process id.
#define ZLC_PROGRAM_NAME_SIZE  4096
// Counts characters without the terminator for the two server password buffers, which add one byte
// for it; the encrypted text gets exactly this many bytes.
#define ZLC_PASSWORD_BUFFER_SIZE  128
/* a password, a blank and its privilege clause */
#define ZLC_PASSWORD_TEXT_SIZE    512

// Detail text pushed for one case only: a connect that has neither a user name nor a role clause.
#define ZLC_DETAIL_NAME_LENGTHS \
    "The value specified for argument NameLength1, NameLength2, or NameLength3 was less than 0 but not equal to SQL_NTS."

/* One word of a blank-separated text: [mStart, mEnd). */
typedef struct zlcWord
{
    // Offsets count from the start of the text. Because mEnd is one past the last character, mEnd
    // - mStart is the length, and a zero written at mEnd ends the word without losing a character.
    stlInt64 mStart;
    stlInt64 mEnd;
} zlcWord;

// The longest clause, AS role WITH STARTUP, has four words, so nothing further left in the text
// needs to be looked at.
#define ZLC_CLAUSE_MAX_WORDS  4

// The word is not terminated inside the text, so its length is compared first. This keeps ASK from
// matching AS, and keeps the case-blind comparison from reading past the word.
static stlBool zlcIsWord( stlChar * aText, zlcWord * aWord, const stlChar * aKeyword )
{
    stlInt64 sLength = aWord->mEnd - aWord->mStart;

    return ( ( sLength == (stlInt64)stlStrlen( aKeyword ) ) &&
             ( stlStrncasecmp( aText + aWord->mStart, aKeyword, sLength ) == 0 ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * The privilege clause at the end of a password: "[password ]AS role
 * [WITH STARTUP]".  The text is cut in place before the clause; the role
 * is returned upper-cased and terminated, or NULL when there is no clause.
 */
stlChar * zlcCheckAS( stlChar  * aPassword,
                      stlInt64   aLength,
                      stlInt64 * aPasswordLength,
                      stlBool  * aWithStartup )
{
    zlcWord   sWords[ZLC_CLAUSE_MAX_WORDS];
    stlInt32  sCount = 0;
    stlInt64  sPos = aLength;
    stlInt32  sAs;
    stlChar * sRole;
    stlInt64  i;

    *aPasswordLength = aLength;
    *aWithStartup = STL_FALSE;

    /* the last four words, from the end */
    while( ( sCount < ZLC_CLAUSE_MAX_WORDS ) && ( sPos > 0 ) )
    {
        // Each round skips the blanks behind a word, then walks back to the word's start, filling
        // the array from its last slot down. For "pw AS admin" the slots become [3] = [6, 11), [2]
        // = [3, 5) and [1] = [0, 2), with sCount at 3.
        while( ( sPos > 0 ) && ( aPassword[sPos - 1] == ' ' ) )
        {
            sPos--;
        }
        // Only leading blanks were left, so there is no further word and sCount must not grow.
        if( sPos == 0 )
        {
            break;
        }
        sWords[ZLC_CLAUSE_MAX_WORDS - 1 - sCount].mEnd = sPos;
        while( ( sPos > 0 ) && ( aPassword[sPos - 1] != ' ' ) )
        {
            sPos--;
        }
        sWords[ZLC_CLAUSE_MAX_WORDS - 1 - sCount].mStart = sPos;
        sCount++;
    }

    /* sWords[4 - sCount .. 3] hold the words in text order */
    if( ( sCount >= 4 ) &&
        ( zlcIsWord( aPassword, &sWords[0], "AS" ) == STL_TRUE ) &&
        ( zlcIsWord( aPassword, &sWords[2], "WITH" ) == STL_TRUE ) &&
        ( zlcIsWord( aPassword, &sWords[3], "STARTUP" ) == STL_TRUE ) )
    {
        // sAs is the slot of the word AS, and the role is in the slot after it. Slot 0 is tested
        // only with four words found, because with fewer it was never filled.
        sAs = 0;
        *aWithStartup = STL_TRUE;
    }
    else if( ( sCount >= 2 ) && ( zlcIsWord( aPassword, &sWords[2], "AS" ) == STL_TRUE ) )
    {
        // The short form puts AS second from the end. A password that happens to end this way is
        // read as a clause too: "my as cat" gives the password "my" and the role CAT.
        sAs = 2;
    }
    else
    {
        // No clause was found. The text is uncut, and *aPasswordLength still covers all of it,
        // trailing blanks included.
        return NULL;
    }

    /* the clause follows a blank, or opens the text */
    if( ( sWords[sAs].mStart > 0 ) && ( aPassword[sWords[sAs].mStart - 1] != ' ' ) )
    {
        *aWithStartup = STL_FALSE;
        return NULL;
    }

    // The role is not copied: the returned pointer leads into aPassword, so it lives only as long
    // as the caller's buffer.
    sRole = aPassword + sWords[sAs + 1].mStart;
    // This must come before the upper-casing loop, which runs until it meets the zero. When the
    // role is the last word, mEnd can equal aLength, so the buffer needs aLength + 1 bytes.
    aPassword[sWords[sAs + 1].mEnd] = '\0';
    for( i = 0; sRole[i] != '\0'; i++ )
    {
        // The cast to unsigned keeps bytes above 127 from reaching the case conversion as negative
        // numbers.
        sRole[i] = (stlChar)stlToupper( (stlUInt8)sRole[i] );
    }

    /* the password is what precedes the blank before AS */
    *aPasswordLength = ( sWords[sAs].mStart > 0 ) ? sWords[sAs].mStart - 1 : 0;
    // For "pw AS admin" AS starts at 3, so the length is 2 and the zero replaces the blank. Just
    // one blank is dropped; further ones stay with the password. When AS opens the text, the zero
    // overwrites its A, which does no harm to the role behind it.
    aPassword[*aPasswordLength] = '\0';

    return sRole;
}

/* A name as the server takes it: "quoted" keeps its case without the quotes, else upper case. */
static void zlcMakeServerName( const stlChar * aName, stlInt64 aLength, stlChar * aBuffer )
{
    // aBuffer must hold aLength + 1 bytes, which the caller ensures by checking the length
    // beforehand.
    stlInt64 i;

    // At least two characters are required, so that a lone quote is not taken for both the opening
    // and the closing one. A name of just two quotes becomes empty.
    if( ( aLength >= 2 ) && ( aName[0] == '"' ) && ( aName[aLength - 1] == '"' ) )
    {
        stlMemmove( aBuffer, aName + 1, aLength - 2 );
        aBuffer[aLength - 2] = '\0';
        return;
    }

    // Reached for unquoted names: scott becomes SCOTT, while "Scott" in quotes has already left
    // above as Scott.
    for( i = 0; i < aLength; i++ )
    {
        aBuffer[i] = (stlChar)stlToupper( (stlUInt8)aName[i] );
    }
    aBuffer[aLength] = '\0';
}

/* A password's quotes are dropped; its case is kept. */
static void zlcMakeServerPassword( const stlChar * aPassword, stlInt64 aLength, stlChar * aBuffer )
{
    // Only an enclosing pair is removed; quotes within the password are copied as they are.
    // aBuffer needs aLength + 1 bytes for the unquoted case below.
    if( ( aLength >= 2 ) && ( aPassword[0] == '"' ) && ( aPassword[aLength - 1] == '"' ) )
    {
        stlMemmove( aBuffer, aPassword + 1, aLength - 2 );
        aBuffer[aLength - 2] = '\0';
        return;
    }

    stlMemmove( aBuffer, aPassword, aLength );
    aBuffer[aLength] = '\0';
}

/* Keeps a text for reconnecting, in a buffer regrown only when too small. */
static stlStatus zlcKeepText( stlChar       ** aBuffer,
                              stlInt32       * aCapacity,
                              const stlChar  * aText,
                              stlInt64         aLength,
                              stlErrorStack  * aErrorStack )
{
    // The old buffer is released only after the new one is allocated, so a failed allocation
    // leaves the kept text and its capacity valid. It is released before the copy, however, so
    // aText may lie in the old buffer only when no regrowth is needed.
    void * sBuffer = NULL;

    // The terminator counts: a capacity of 6 takes a text of 5 characters, while one of 6
    // characters needs 7 bytes and forces a new buffer.
    if( ( *aBuffer == NULL ) || ( *aCapacity < aLength + 1 ) )
    {
        STL_TRY( stlAllocHeap( &sBuffer, aLength + 1, aErrorStack ) == STL_SUCCESS );
        if( *aBuffer != NULL )
        {
            stlFreeHeap( *aBuffer );
        }
        *aBuffer = (stlChar *)sBuffer;
        *aCapacity = (stlInt32)( aLength + 1 );
    }

    stlMemmove( *aBuffer, aText, aLength );
    ( *aBuffer )[aLength] = '\0';

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Builds one alternate server with its own heap copies of host and home, since the locator's
// answers do not outlive zlcAskLocator. The ring owns the entry once it is linked; before that,
// every failure has to release it here.
static stlStatus zlcAppendLocatorServer( zlcDbc        * aDbc,
                                         const stlChar * aHost,
                                         stlInt32        aPort,
                                         const stlChar * aHome,
                                         stlErrorStack * aErrorStack )
{
    zlcAlternateServer * sServer = NULL;

    STL_TRY( stlAllocHeap( (void **)&sServer, STL_SIZEOF( zlcAlternateServer ), aErrorStack ) == STL_SUCCESS );
    // Zeroing comes first because zlcReplaceText frees whatever its target already points to, and
    // because the cleanup tests mHost for NULL.
    stlMemset( sServer, 0, STL_SIZEOF( zlcAlternateServer ) );
    // This mark is what lets zlcDropLocatorServers tell these entries from the other alternate
    // servers in the same ring.
    sServer->mFromLocator = STL_TRUE;

    STL_TRY( zlcReplaceText( &sServer->mHost, aHost, SQL_NTS, aErrorStack ) == STL_SUCCESS );
    // The stored sizes include the terminator.
    sServer->mHostSize = (stlInt32)stlStrlen( aHost ) + 1;
    sServer->mPort = aPort;
    if( aHome != NULL )
    {
        STL_TRY( zlcReplaceText( &sServer->mHome, aHome, SQL_NTS, aErrorStack ) == STL_SUCCESS );
        sServer->mHomeSize = (stlInt32)stlStrlen( aHome ) + 1;
    }

    // Linking is the last step and adds at the end, so a half-built entry is never in the ring and
    // the locator's order is kept.
    zllRingAddLast( &aDbc->mAltServerRing, sServer );

    return STL_SUCCESS;

    STL_FINISH;

    // mHome needs no release: copying it is the last step that can fail, and zlcReplaceText leaves
    // its target untouched when it does.
    if( sServer != NULL )
    {
        if( sServer->mHost != NULL )
        {
            stlFreeHeap( sServer->mHost );
        }
        stlFreeHeap( sServer );
    }

    return STL_FAILURE;
}

/* What an earlier lookup named goes: each connect asks afresh and must not pile answers up. */
static void zlcDropLocatorServers( zlcDbc * aDbc )
{
    zlcAlternateServer * sServer = (zlcAlternateServer *)zllRingGetFirst( &aDbc->mAltServerRing );
    zlcAlternateServer * sNext;

    while( sServer != NULL )
    {
        // The successor is fetched first, because the current entry and its link may be gone after
        // zlcFreeAlternateServer.
        sNext = (zlcAlternateServer *)zllRingGetNext( &aDbc->mAltServerRing, sServer );
        if( sServer->mFromLocator == STL_TRUE )
        {
            zlcFreeAlternateServer( aDbc, sServer );
        }
        sServer = sNext;
    }
}

/*
 * The location service's first answer replaces the host, port and home;
 * the others become alternate servers.  A lookup that fails leaves its
 * errors on the stack and the connect goes on with what it had.
 */
static void zlcAskLocator( zlcDbc        * aDbc,
                           stlChar      ** aHost,
                           stlInt32      * aPort,
                           stlChar      ** aDbHome,
                           stlChar       * aLocatorHost,
                           stlInt32        aLocatorPort,
                           stlChar       * aLocatorService,
                           stlChar       * aHostBuffer,
                           stlChar       * aHomeBuffer,
                           stlErrorStack * aErrorStack )
{
    // The lookup is handed the connection's region memory. The mark lets the end of the function
    // give back what was taken from it, so results that must last are copied out before then.
    stlRegionMark   sMark;
    stlInt64        sCount = 0;
    stlChar       * sNames = NULL;
    stlChar       * sHosts = NULL;
    stlUInt16     * sPorts = NULL;
    stlChar       * sHomes = NULL;
    stlChar       * sEntryHost;
    stlInt64        i;

    STL_IGNORE( stlMarkRegionMem( &aDbc->mRegionMem, &sMark ) );

    if( zlccGetInfoFromLocator( &aDbc->mRegionMem, aLocatorHost, aLocatorPort, aLocatorService,
                                &sCount, &sNames, &sHosts, &sPorts, &sHomes, aErrorStack ) == STL_SUCCESS )
    {
        for( i = 0; i < sCount; i++ )
        {
            // Hosts and homes are flat arrays of fixed-size slots, so entry i starts at i times
            // the slot size.
            sEntryHost = sHosts + i * ZLCC_LOCATOR_HOST_SIZE;
            if( i == 0 )
            {
                // The first answer goes into buffers owned by zlcConnect, since *aHost and
                // *aDbHome are still read there after the region has been restored. With no
                // answers the three outputs keep the caller's values.
                stlStrncpy( aHostBuffer, sEntryHost, ZLC_DSN_VALUE_SIZE );
                stlStrncpy( aHomeBuffer, sHomes, ZLC_DSN_VALUE_SIZE );
                *aHost = aHostBuffer;
                *aPort = sPorts[0];
                *aDbHome = aHomeBuffer;
            }
            else if( ( sPorts[i] != 0 ) && ( sEntryHost[0] != '\0' ) )
            {
                // A failure to add one alternate is ignored here: the connect can still go on with
                // the first answer and the alternates already added.
                STL_IGNORE( zlcAppendLocatorServer( aDbc, sEntryHost, sPorts[i],
                                                    sHomes + i * ZLCC_LOCATOR_HOME_SIZE,
                                                    aErrorStack ) );
            }
        }
    }

    STL_IGNORE( stlRestoreRegionMem( &aDbc->mRegionMem, &sMark, STL_TRUE ) );
}

// Prepares every argument of zlccConnect and marks the handle connected only if that call
// succeeds. The host comes from the caller or the locator, the credentials are kept for a
// reconnect, and the role is split off the password before names and passwords take their server
// form. Both lengths must be real byte counts, as SQL_NTS is not resolved here.
stlStatus zlcConnect( zlcDbc        * aDbc,
                      stlChar       * aHost,
                      stlInt32        aPort,
                      stlChar       * aLocatorHost,
                      stlInt32        aLocatorPort,
                      stlChar       * aLocatorService,
                      stlBool         aIsDsnRequired,
                      stlChar       * aCsMode,
                      stlChar       * aDbHome,
                      stlChar       * aUserName,
                      stlInt64        aUserNameLength,
                      stlChar       * aPassword,
                      stlInt64        aPasswordLength,
                      stlBool       * aWithInfo,
                      stlErrorStack * aErrorStack )
{
    stlChar    sHostBuffer[ZLC_DSN_VALUE_SIZE];
    stlChar    sHomeBuffer[ZLC_DSN_VALUE_SIZE];
    stlChar    sProgramName[ZLC_PROGRAM_NAME_SIZE];
    stlChar    sPassword[ZLC_PASSWORD_TEXT_SIZE];
    stlChar    sUser[ZLC_MAX_USER_LENGTH + 1];
    stlChar    sServerPassword[ZLC_PASSWORD_BUFFER_SIZE + 1];
    stlChar    sNewPassword[ZLC_PASSWORD_BUFFER_SIZE + 1];
    stlChar    sEncrypted[ZLC_PASSWORD_BUFFER_SIZE];
    stlChar  * sHost = aHost;
    stlInt32   sPort = aPort;
    stlChar  * sDbHome = aDbHome;
    stlChar  * sRole;
    stlChar  * sNewPasswordArg = NULL;
    stlChar  * sCurrentPasswordArg = NULL;
    stlInt64   sPasswordLength = 0;
    stlInt64   sNewLength;
    stlBool    sWithStartup = STL_FALSE;
    stlProc    sProc;

    *aWithInfo = STL_FALSE;
    sEncrypted[0] = '\0';

    /* a connect of the application starts from the primary and asks the locator afresh;
     * a failover's reconnect keeps its place and the list */
    if( aDbc->mInFailover == STL_FALSE )
    {
        // Cleared before the drop, since it may point to one of the entries about to be freed.
        aDbc->mCurAltServer = NULL;
        zlcDropLocatorServers( aDbc );
    }

    // The locator is asked only for a DSN connect with host, port and service all given; otherwise
    // the caller's host, port and home are used unchanged.
    if( ( aIsDsnRequired == STL_TRUE ) && ( aLocatorHost != NULL ) && ( aLocatorHost[0] != '\0' ) &&
        ( aLocatorPort != 0 ) && ( aLocatorService != NULL ) && ( aLocatorService[0] != '\0' ) )
    {
        zlcAskLocator( aDbc, &sHost, &sPort, &sDbHome, aLocatorHost, aLocatorPort, aLocatorService,
                       sHostBuffer, sHomeBuffer, aErrorStack );
    }

    STL_TRY( stlThreadSelf( &aDbc->mThread, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlGetCurrentProc( &sProc, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlGetProcName( sProc, sProgramName, STL_SIZEOF( sProgramName ), aErrorStack ) == STL_SUCCESS );

    // The texts are kept as given, before quotes or clause are taken off, so a reconnect that
    // passes them in again goes through the same parsing and gets the same role.
    STL_TRY( zlcKeepText( &aDbc->mUserName, &aDbc->mUserNameCapacity,
                          aUserName, aUserNameLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlcKeepText( &aDbc->mPassword, &aDbc->mPasswordCapacity,
                          aPassword, aPasswordLength, aErrorStack ) == STL_SUCCESS );

    /* the clause is examined on a copy: the caller's text stays as given */
    STL_TRY_THROW( aPasswordLength < ZLC_PASSWORD_TEXT_SIZE, RAMP_ERR_LENGTH );
    // The length check above must come first: with at most 511 bytes copied, the terminator still
    // fits in the 512-byte buffer.
    stlMemmove( sPassword, aPassword, aPasswordLength );
    sPassword[aPasswordLength] = '\0';

    // From here on sPasswordLength, not aPasswordLength, is the length of the password proper, and
    // sRole points into sPassword, which therefore has to stay in place until zlccConnect returns.
    sRole = zlcCheckAS( sPassword, aPasswordLength, &sPasswordLength, &sWithStartup );
    if( sRole != NULL )
    {
        STL_TRY_THROW( stlStrlen( sRole ) <= ZLC_MAX_ROLE_LENGTH, RAMP_ERR_LENGTH );
    }
    else
    {
        // An empty user name is accepted only together with a role clause.
        STL_TRY_THROW( aUserNameLength > 0, RAMP_ERR_NAME_LENGTHS );
    }
    STL_TRY_THROW( ( aUserNameLength <= ZLC_MAX_USER_LENGTH ) && ( sPasswordLength <= ZLC_MAX_USER_LENGTH ),
                   RAMP_ERR_LENGTH );

    // The name's length was checked just above, so it fits sUser with its terminator. The limits
    // count enclosing quotes, because they are removed only here and below.
    zlcMakeServerName( aUserName, aUserNameLength, sUser );

    // A pending new password selects the change-password form of the connect: new and current
    // password are passed as separate arguments and sEncrypted stays empty. Otherwise those two
    // arguments stay NULL and only the encrypted password is filled.
    if( aDbc->mNewPassword != NULL )
    {
        sNewLength = stlStrlen( aDbc->mNewPassword );
        STL_TRY_THROW( sNewLength <= ZLC_PASSWORD_BUFFER_SIZE, RAMP_ERR_LENGTH );
        zlcMakeServerPassword( aDbc->mNewPassword, sNewLength, sNewPassword );
        sNewPasswordArg = sNewPassword;
        sCurrentPasswordArg = sPassword;
    }
    else
    {
        zlcMakeServerPassword( sPassword, sPasswordLength, sServerPassword );
        // An empty password is not encrypted; sEncrypted then remains the empty string set at the
        // start.
        if( sServerPassword[0] != '\0' )
        {
            STL_TRY( stlMakeEncryptedPassword( sServerPassword,
                                               (stlInt32)stlStrlen( sServerPassword ),
                                               sEncrypted,
                                               STL_SIZEOF( sEncrypted ),
                                               aErrorStack ) == STL_SUCCESS );
        }
    }

    aDbc->mLinkKind = aIsDsnRequired;

    // Without a clause the role is passed as an empty string, not as NULL.
    STL_TRY( zlccConnect( aDbc, sHost, sPort, aCsMode, sUser, sEncrypted,
                          ( sRole == NULL ) ? (stlChar *)"" : sRole,
                          sNewPasswordArg, sCurrentPasswordArg, sWithStartup, sDbHome,
                          sProc.mProcID, sProgramName, aWithInfo, aErrorStack ) == STL_SUCCESS );

    // The conversion functions are chosen again after the session is open, because the choice made
    // in zlcAlloc compared the client's character set with the initial DTL_CHARACTERSET_MAX.
    STL_IGNORE( zlcSetNlsDTFuncVector( aDbc ) );
    aDbc->mState = ZLC_STATE_CONNECTED;
    aDbc->mBroken = STL_FALSE;
    aDbc->mTransactionLost = STL_FALSE;
    if( aDbc->mInFailover == STL_FALSE )
    {
        /* a new connection owes nothing to a session before it; a failover settles what it lost itself */
        aDbc->mTransactionUnknown = STL_FALSE;
        aDbc->mXaAssociation = ZLC_XA_NONE;
    }
    // The new password is used for one successful connect and then dropped, so later connects do
    // not ask for the change again. After a failure it stays on the handle for the next attempt.
    if( aDbc->mNewPassword != NULL )
    {
        stlFreeHeap( aDbc->mNewPassword );
        aDbc->mNewPassword = NULL;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH,
                      NULL,
                      aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NAME_LENGTHS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH,
                      ZLC_DETAIL_NAME_LENGTHS,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
