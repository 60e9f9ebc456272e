/*
 * velsql.cpp: the program's entry.
 */
#include <ztqDef.h>
#include <ztqMain.h>

int main( int aArgc, char * aArgv[] )
{
    return ztqMain( aArgc, aArgv );
}
