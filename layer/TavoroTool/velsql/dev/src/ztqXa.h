/*
 * ztqXa.h: the \xa commands: XA transaction branches driven by hand through
 * the driver's XA switch.
 */
#ifndef _ZTQ_XA_H_
#define _ZTQ_XA_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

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
