/*
 * ztqDescNotBuilt.cpp: the stand-ins of ztqDesc until the module lands; it
 * deletes this file. Each has the module's own name and signature, so a
 * slip in either fails to link.
 */
#include <ztqDesc.h>

ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdDesc )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdIdesc )
