/*
 * ztqXa.h: the \xa commands: XA transaction branches driven by hand through
 * the driver's XA switch, always as resource manager 0.
 */
#ifndef _ZTQ_XA_H_
#define _ZTQ_XA_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>
#include <ztqDisplay.h>

extern ztqTargetColumn gZtqXaRecoverTargetColumn;

/*
 * Switch wrappers: a code other than XA_OK (recover: a negative one)
 * pushes the tool's error for it and fails.
 */
stlStatus ztqOpenXa( stlChar * aInfo, stlInt64 aFlags, stlErrorStack * aErrorStack );
stlStatus ztqCloseXa( stlChar * aInfo, stlInt64 aFlags, stlErrorStack * aErrorStack );
stlStatus ztqStartXa( XID * aXid, stlInt64 aFlags, stlErrorStack * aErrorStack );
stlStatus ztqEndXa( XID * aXid, stlInt64 aFlags, stlErrorStack * aErrorStack );
stlStatus ztqCommitXa( XID * aXid, stlInt64 aFlags, stlErrorStack * aErrorStack );
stlStatus ztqRollbackXa( XID * aXid, stlInt64 aFlags, stlErrorStack * aErrorStack );
stlStatus ztqPrepareXa( XID * aXid, stlInt64 aFlags, stlErrorStack * aErrorStack );
stlStatus ztqForgetXa( XID * aXid, stlInt64 aFlags, stlErrorStack * aErrorStack );
stlStatus ztqRecoverXa( XID           * aXids,
                        stlInt64        aCount,
                        stlInt64        aFlags,
                        stlInt64      * aFound,
                        stlErrorStack * aErrorStack );

/* XIDs asked for by one xa_recover of \xa recover. */
#define ZTQ_XA_RECOVER_PAGE  2048

/* Up to aCount XIDs through xa_recover calls of at most aPage, into an array of the region's. */
stlStatus ztqRecoverXaByPages( stlInt64        aCount,
                               stlInt64        aFlags,
                               stlInt64        aPage,
                               XID          ** aXids,
                               stlInt64      * aFound,
                               stlRegionMem  * aAllocator,
                               stlErrorStack * aErrorStack );

/* The tool's error for an XA return code of the \xa command aCmdType. */
void ztqPushXaError( stlInt32 aXaReturn, stlInt32 aCmdType, stlErrorStack * aErrorStack );

stlStatus ztqPrintXaRecover( XID           * aXids,
                             stlInt64        aCount,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack );

/*
 * The XA session: whether \xa open made the session's connection, and its
 * end through xa_close when the session's connection is closed for good
 * (\quit, \connect).  A failed xa_close leaves the caller only a connection
 * the driver still holds; the handle the session had is never used again.
 */
stlBool   ztqIsXaSessionOpen();
stlStatus ztqLeaveXaSession( stlErrorStack * aErrorStack );

ZTQ_DECLARE_CMD_FUNC( ztqCmdXaOpen );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaClose );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaStart );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaEnd );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaCommit );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaRollback );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaPrepare );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaRecover );
ZTQ_DECLARE_CMD_FUNC( ztqCmdXaForget );

#endif /* _ZTQ_XA_H_ */
