/*
 * ztqStartup.h: \startup, \cstartup, \shutdown and \cshutdown: a server or a
 * cluster started and stopped through the tool.
 */
#ifndef _ZTQ_STARTUP_H_
#define _ZTQ_STARTUP_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

ZTQ_DECLARE_CMD_FUNC( ztqCmdStartup );
ZTQ_DECLARE_CMD_FUNC( ztqCmdShutdown );

#endif /* _ZTQ_STARTUP_H_ */
