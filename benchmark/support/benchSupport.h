#ifndef BENCH_SUPPORT_H
#define BENCH_SUPPORT_H

/*
 * TPC-C support routines linked into benchstop: time differences, a cached
 * timestamp text, the customer last name, NURand and a uniform random number.
 * Every random number comes from rand_r() on a seed owned by the caller.
 */

#include <cstddef>
#include <cstdint>
#include <ctime>

/* Run-time constants C of NURand for A = 255, 1023 and 8191. */
extern std::int32_t C_255;
extern std::int32_t C_1023;
extern std::int32_t C_8191;

/* Longest syllable is five characters; one more byte for the terminator. */
#define BENCH_NAME_SYLLABLE_SIZE  6
/* Three syllables and the terminator. */
#define BENCH_LAST_NAME_SIZE      ( 3 * ( BENCH_NAME_SYLLABLE_SIZE - 1 ) + 1 )
/* "YYYY-MM-DD HH:MI:SS" and the terminator. */
#define BENCH_TIMESTAMP_SIZE      20

/* Last-name syllables, indexed by decimal digit. */
extern const char gName[10][BENCH_NAME_SYLLABLE_SIZE];

/* gettimestamp's cache: the second last converted and its local time. */
extern std::int64_t cache_sec;
extern struct tm    cache_datetime;

/* (end - start) in microseconds, nanoseconds included. */
double GetTimespecDiff( const struct timespec * aStart,
                        const struct timespec * aEnd );

/* (end - start) in microseconds, whole seconds only. */
double GetTimespecDiff2( const struct timespec * aStart,
                         const struct timespec * aEnd );

/*
 * Writes the local time as "YYYY-MM-DD HH:MI:SS" into aBuffer, which holds
 * aLength bytes (terminator included; the text is cut to fit).
 * Returns what snprintf returns: the full text's length.
 */
int gettimestamp( char * aBuffer, std::size_t aLength );

/*
 * Writes the last name of aNum (0..999) into aName, which holds at least
 * BENCH_LAST_NAME_SIZE bytes; any other aNum gives the empty name.
 */
char * Lastname( int aNum, char * aName );

/* The constant C for A = 255, 1023 or 8191; any other A aborts. */
std::int32_t GetCValue( int aA );

/* Uniform in [aMin, aMax]; an empty range gives aMin without drawing. */
int RandomNumber( unsigned int * aSeed, int aMin, int aMax );

/*
 * TPC-C non-uniform random number in [aX, aY]; A must be 255, 1023 or 8191.
 * An empty range gives aX without drawing.
 */
int NURand( unsigned int * aSeed, int aA, int aX, int aY );

#endif /* BENCH_SUPPORT_H */
