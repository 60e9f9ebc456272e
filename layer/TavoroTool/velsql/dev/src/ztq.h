/*
 * ztq.h: the tool's one header: the shared types and globals, then one
 * header per module.
 */
#ifndef _ZTQ_H_
#define _ZTQ_H_ 1

#include <ztqDef.h>
#include <ztqMain.h>
#include <ztqOptions.h>
#include <ztqSettingsFile.h>
#include <ztqRecognize.h>
#include <ztqCommandLoop.h>
#include <ztqSession.h>
#include <ztqWideText.h>
#include <ztqFallback.h>
#include <ztqDisplay.h>
#include <ztqOdbcBridge.h>
#include <ztqCmdParser.h>
#include <ztqCommand.h>
#include <ztqSqlParser.h>
#include <ztqExecute.h>

#endif /* _ZTQ_H_ */
