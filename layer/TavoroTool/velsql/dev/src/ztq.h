/*
 * ztq.h: the tool's one header: the shared types and globals, then one
 * header per module.
 */
#ifndef _ZTQ_H_
#define _ZTQ_H_ 1

#include <ztqDef.h>
#include <ztqMain.h>
#include <ztqFallback.h>
#if __has_include(<ztqDisplay.h>)
#include <ztqDisplay.h>
#endif
#include <ztqOdbcBridge.h>
#if __has_include(<ztqCmdParser.h>)
#include <ztqCmdParser.h>
#endif
#if __has_include(<ztqCommand.h>)
#include <ztqCommand.h>
#endif
#if __has_include(<ztqSqlParser.h>)
#include <ztqSqlParser.h>
#endif
#if __has_include(<ztqExecute.h>)
#include <ztqExecute.h>
#endif

#endif /* _ZTQ_H_ */
