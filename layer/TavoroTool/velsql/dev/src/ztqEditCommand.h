/*
 * ztqEditCommand.h: \edit: a statement edited in the user's editor.
 */
#ifndef _ZTQ_EDIT_COMMAND_H_
#define _ZTQ_EDIT_COMMAND_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

ZTQ_DECLARE_CMD_FUNC( ztqCmdEdit );

#endif /* _ZTQ_EDIT_COMMAND_H_ */
