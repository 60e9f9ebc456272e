/*
 * ztqDesc.h: \desc and \idesc: the columns of a table, the keys of an index.
 */
#ifndef _ZTQ_DESC_H_
#define _ZTQ_DESC_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

ZTQ_DECLARE_CMD_FUNC( ztqCmdDesc );
ZTQ_DECLARE_CMD_FUNC( ztqCmdIdesc );

#endif /* _ZTQ_DESC_H_ */
