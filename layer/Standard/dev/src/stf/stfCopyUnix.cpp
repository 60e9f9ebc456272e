/*
 * stfCopyUnix.cpp: copying one file's contents into another.
 */
#include <stlErrorCode.h>
#include <stf.h>

namespace
{

// Copies a whole file by path, block by block, through the caller's buffer or a small one on the
// stack. The source is opened first, because the target's permissions may be taken from it, then
// the target with the caller's flags. Blocks move until stfRead reports the end of the file; the
// target is then synced unless the copy is direct, and both files are closed. One state variable
// records which files are open, so that a failure at any step closes just those.
constexpr stlSize STF_COPY_BUFFER_SIZE        = 1024;
constexpr stlSize STF_DIRECT_COPY_BUFFER_SIZE = 512;   /* and its alignment */

}  // namespace

// A caller's buffer is used as it is, so for a direct copy the caller answers for its size and
// alignment. The target flags also decide whether an existing target is created, truncated or
// refused, as nothing here does so separately. After a failure, whatever was already written stays
// in the target.
stlStatus stfTransferContents( const stlChar * aSourcePath,
                               const stlChar * aTargetPath,
                               stlInt32        aTargetFlags,
                               stlInt32        aTargetPerms,
                               stlChar       * aBuffer,
                               stlSize         aBufferSize,
                               stlErrorStack * aErrorStack )
{
    alignas( STF_DIRECT_COPY_BUFFER_SIZE ) stlChar sOwnBuffer[STF_COPY_BUFFER_SIZE];
    stlErrorStack sCloseErrorStack;
    stlFile       sSource;
    stlFile       sTarget;
    stlFileInfo   sInfo;
    // The direct flag of the target governs the source too: both files are opened the same way.
    stlBool       sDirect     = ( ( aTargetFlags & STL_FOPEN_DIRECT ) != 0 ) ? STL_TRUE : STL_FALSE;
    stlChar     * sBuffer     = aBuffer;
    stlSize       sBufferSize = aBufferSize;
    stlSize       sRead       = 0;
    stlInt32      sPerms      = aTargetPerms;
    // Counts the open files: 0 for none, 1 for the source, 2 for source and target. It is raised
    // only after an open has succeeded.
    stlInt32      sState      = 0;

    STL_INIT_ERROR_STACK( &sCloseErrorStack );

    /* an empty buffer of the caller's would never get to the end of the source */
    STL_TRY_THROW( ( aBuffer == NULL ) || ( aBufferSize > 0 ), RAMP_ERR_INVALID_ARGUMENT );

    STL_TRY( stfOpen( &sSource,
                      aSourcePath,
                      STL_FOPEN_READ | ( sDirect ? STL_FOPEN_DIRECT : 0 ),
                      STL_FPERM_OS_DEFAULT,
                      aErrorStack ) == STL_SUCCESS );
    sState = 1;

    // STL_FPERM_FILE_SOURCE is a request rather than a set of permission bits, so it is replaced
    // by the source's own protection before the target is opened.
    if( aTargetPerms == STL_FPERM_FILE_SOURCE )
    {
        STL_TRY( stfGetFileInfo( &sInfo, STL_FINFO_PROT, &sSource, aErrorStack ) == STL_SUCCESS );
        sPerms = sInfo.mProtection;
    }

    STL_TRY( stfOpen( &sTarget, aTargetPath, aTargetFlags, sPerms, aErrorStack ) == STL_SUCCESS );
    sState = 2;

    if( sBuffer == NULL )
    {
        sBuffer     = sOwnBuffer;
        // A direct copy uses only the first 512 bytes of the 1024-byte array, one aligned block at
        // a time.
        sBufferSize = sDirect ? STF_DIRECT_COPY_BUFFER_SIZE : STF_COPY_BUFFER_SIZE;
    }

    while( STL_TRUE )
    {
        // A short last block still counts as success, and the end is reported only when nothing
        // was left. A plain copy of 2500 bytes through the own buffer reads 1024, 1024 and 452
        // bytes, and the fourth read ends the loop. An empty source ends it on the first read.
        if( stfRead( &sSource, sBuffer, sBufferSize, &sRead, aErrorStack ) != STL_SUCCESS )
        {
            // Only the end of the file is expected here, and its entry is popped so that a
            // successful copy leaves no error on the caller's stack. Any other read error stays
            // there and fails the copy.
            STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_EOF );
            (void)stlPopError( aErrorStack );
            break;
        }

        // No written count is needed, because stfWrite goes on after short writes until all sRead
        // bytes are out.
        STL_TRY( stfWrite( &sTarget, sBuffer, sRead, NULL, aErrorStack ) == STL_SUCCESS );
    }

    if( sDirect == STL_FALSE )
    {
        STL_TRY( stfSync( &sTarget, aErrorStack ) == STL_SUCCESS );
    }

    // Lowered before the close, so that a failing close is not followed by a second one on the
    // same file in the cleanup below. The source is still closed there.
    sState = 1;
    STL_TRY( stfClose( &sTarget, aErrorStack ) == STL_SUCCESS );

    sState = 0;
    STL_TRY( stfClose( &sSource, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ARGUMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
    }
    STL_FINISH;

    /* the step's error is the one reported; closing is best effort */
    switch( sState )
    {
        case 2:
            (void)stfClose( &sTarget, &sCloseErrorStack );
            [[fallthrough]];
        case 1:
            (void)stfClose( &sSource, &sCloseErrorStack );
            break;
        default:
            break;
    }

    return STL_FAILURE;
}
