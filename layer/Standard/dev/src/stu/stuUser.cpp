/*
 * stuUser.cpp: user and group lookups with the re-entrant database calls.
 *
 * Each lookup has its own scratch area on the caller's stack, so the
 * functions may run on any thread.
 */
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <stu.h>

namespace
{

/* Copies a looked-up text cut to aSize - 1 characters; 11027 when cut. */
stlStatus stuCopyText( stlChar       * aBuffer,
                       stlInt32        aSize,
                       const stlChar * aText,
                       stlErrorStack * aErrorStack )
{
    // Measured without the terminator, so the text fits only if its length is below aSize.
    // "manager" has 7 characters and needs a size of 8; with a size of 7 the caller gets "manage"
    // and the truncation error.
    stlSize sLength = strlen( aText );

    if( ( aSize > 0 ) && ( sLength < (stlSize)aSize ) )
    {
        memcpy( aBuffer, aText, sLength + 1 );
        return STL_SUCCESS;
    }

    // With a size of 0 or less nothing is written, not even a terminator, but the error is still
    // pushed.
    if( aSize > 0 )
    {
        memcpy( aBuffer, aText, (stlSize)aSize - 1 );
        aBuffer[aSize - 1] = '\0';
    }
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_TRUNCATION, NULL, aErrorStack );
    return STL_FAILURE;
}

/* Finishes a lookup: aRc is the call's error number, aFound its entry. */
stlStatus stuCheckLookup( stlInt32        aRc,
                          const void    * aFound,
                          const stlChar * aFunction,
                          const stlChar * aName,
                          stlErrorStack * aErrorStack )
{
    // The re-entrant calls return the error number instead of leaving it in errno, so aRc is what
    // gets recorded. This test comes first because the found pointer is NULL after an error too,
    // and the failure would otherwise pass for a missing entry.
    if( aRc != 0 )
    {
        /* ERANGE included: the entry does not fit the scratch area */
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INSUFFICIENT_RESOURCE, NULL, aErrorStack );
        steSetSystemError( aRc, aFunction, aErrorStack );
        return STL_FAILURE;
    }

    // A return of 0 with no entry is how these calls say that the name or id does not exist.
    if( aFound == NULL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NO_SUCH_OBJECT, NULL, aErrorStack, aName );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

// Shared first step of the lookups by user name. The strings in aPasswd point into aBuffer, so the
// caller owns both and must keep the buffer as long as it reads the entry.
stlStatus stuGetPwNameSafe( const stlChar * aUserName,
                            struct passwd * aPasswd,
                            stlChar       * aBuffer,
                            stlSize         aBufferSize,
                            stlErrorStack * aErrorStack )
{
    struct passwd * sFound = NULL;
    stlInt32        sRc;

    sRc = getpwnam_r( aUserName, aPasswd, aBuffer, aBufferSize, &sFound );

    return stuCheckLookup( sRc, sFound, "stuGetPwNameSafe", aUserName, aErrorStack );
}

}  // namespace

// Reports the real ids of the process, not the effective ones, so a set-user-id program sees who
// started it. Either pointer may be NULL when that id is not wanted.
void stuGetCurrentUserID( stlUserID * aUserID, stlGroupID * aGroupID )
{
    if( aUserID != NULL )
    {
        *aUserID = getuid();
    }
    if( aGroupID != NULL )
    {
        *aGroupID = getgid();
    }
}

// Finds the entry by id and copies its name out. A name that is too long leaves its cut form in
// aUserName although the function fails.
stlStatus stuGetUserNameByUserID( stlChar       * aUserName,
                                  stlInt32        aUserNameSize,
                                  stlUserID       aUserID,
                                  stlErrorStack * aErrorStack )
{
    stlChar         sBuffer[STL_USER_LOOKUP_BUFFER_SIZE];
    struct passwd   sPasswd;
    struct passwd * sFound = NULL;
    stlInt32        sRc;

    sRc = getpwuid_r( aUserID, &sPasswd, sBuffer, sizeof( sBuffer ), &sFound );

    // The id lookups have no name to report and pass an empty one for the missing-object error.
    STL_TRY( stuCheckLookup( sRc, sFound, "stuGetUserNameByUserID", "", aErrorStack )
             == STL_SUCCESS );
    STL_TRY( stuCopyText( aUserName, aUserNameSize, sPasswd.pw_name, aErrorStack )
             == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Takes the directory from the user database, not from the HOME variable, so it also works for
// users other than the current one.
stlStatus stuGetHomeDirByUserName( stlChar       * aHomeDir,
                                   stlInt32        aHomeDirSize,
                                   const stlChar * aUserName,
                                   stlErrorStack * aErrorStack )
{
    stlChar       sBuffer[STL_USER_LOOKUP_BUFFER_SIZE];
    struct passwd sPasswd;

    STL_TRY( stuGetPwNameSafe( aUserName, &sPasswd, sBuffer, sizeof( sBuffer ), aErrorStack )
             == STL_SUCCESS );
    // pw_dir points into sBuffer, which ends with this call, so the text has to be copied out
    // before returning.
    STL_TRY( stuCopyText( aHomeDir, aHomeDirSize, sPasswd.pw_dir, aErrorStack )
             == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Gives the user id and the primary group id; supplementary groups are not part of the entry. Both
// output pointers are required, unlike in stuGetCurrentUserID, and both stay unwritten on failure.
stlStatus stuGetUserIDByUserName( stlUserID     * aUserID,
                                  stlGroupID    * aGroupID,
                                  const stlChar * aUserName,
                                  stlErrorStack * aErrorStack )
{
    stlChar       sBuffer[STL_USER_LOOKUP_BUFFER_SIZE];
    struct passwd sPasswd;

    STL_TRY( stuGetPwNameSafe( aUserName, &sPasswd, sBuffer, sizeof( sBuffer ), aErrorStack )
             == STL_SUCCESS );

    *aUserID  = sPasswd.pw_uid;
    *aGroupID = sPasswd.pw_gid;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Finds the group by id and copies its name out under the same truncation rule as the user names.
stlStatus stuGetGroupNameByGroupID( stlChar       * aGroupName,
                                    stlInt32        aGroupNameSize,
                                    stlGroupID      aGroupID,
                                    stlErrorStack * aErrorStack )
{
    // The scratch area takes the whole entry, member list included, so a group with very many
    // members can fail with ERANGE although only its name is wanted.
    stlChar        sBuffer[STL_GROUP_LOOKUP_BUFFER_SIZE];
    struct group   sGroup;
    struct group * sFound = NULL;
    stlInt32       sRc;

    // The group database may be read through a service that a signal can interrupt; the lookup is
    // then simply started again, as it has changed nothing.
    do
    {
        sRc = getgrgid_r( aGroupID, &sGroup, sBuffer, sizeof( sBuffer ), &sFound );
    } while( sRc == EINTR );

    STL_TRY( stuCheckLookup( sRc, sFound, "stuGetGroupNameByGroupID", "", aErrorStack )
             == STL_SUCCESS );
    STL_TRY( stuCopyText( aGroupName, aGroupNameSize, sGroup.gr_name, aErrorStack )
             == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Only the number is taken from the entry, so nothing has to be copied out of the scratch area.
// aGroupID stays unwritten when the group is missing or the lookup fails.
stlStatus stuGetGroupIDByGroupName( stlGroupID    * aGroupID,
                                    const stlChar * aGroupName,
                                    stlErrorStack * aErrorStack )
{
    stlChar        sBuffer[STL_GROUP_LOOKUP_BUFFER_SIZE];
    struct group   sGroup;
    struct group * sFound = NULL;
    stlInt32       sRc;

    // Restarted after a signal as in stuGetGroupNameByGroupID; other errors leave the loop and go
    // to stuCheckLookup.
    do
    {
        sRc = getgrnam_r( aGroupName, &sGroup, sBuffer, sizeof( sBuffer ), &sFound );
    } while( sRc == EINTR );

    STL_TRY( stuCheckLookup( sRc, sFound, "stuGetGroupIDByGroupName", aGroupName, aErrorStack )
             == STL_SUCCESS );

    *aGroupID = sGroup.gr_gid;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
