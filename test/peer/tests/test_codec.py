"""Field kinds and value images of the peer, against the protocol's byte
examples and Python's decimal and datetime as oracles."""

import datetime
import os
import random
import struct
import sys
import unittest
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import codec, images as im, params, store      # noqa: E402
from peerlib.codec import MessageReader, MessageWriter, ProtocolError   # noqa: E402


class FieldKinds(unittest.TestCase):
    def test_varint_takes_the_shortest_form(self):
        for sValue, sHex in ((-125, '83'), (127, '7f'), (-126, '82ff82'), (128, '820080'),
                             (-32768, '828000'), (32767, '827fff'), (32768, '8100008000'),
                             (-2147483649, '80ffffffff7fffffff'), (-200, '82ff38')):
            self.assertEqual(codec.varintEncode(sValue).hex(), sHex, sValue)

    def test_varint_reader_accepts_forms_by_field_width(self):
        self.assertEqual(codec.varintDecode(bytes.fromhex('82ff38'), 32), -200)
        self.assertEqual(codec.varintDecode(bytes.fromhex('82ff38'), 64), -200)
        with self.assertRaises(ProtocolError):
            codec.varintDecode(bytes.fromhex('8100000001'), 16)
        with self.assertRaises(ProtocolError):
            codec.varintDecode(bytes.fromhex('800000000000000001'), 32)

    def test_statement_id_full_forms(self):
        for sId, sHex in ((5, '0005'), (0x0001000000000005, '0105'), (70000, '00fe00011170'), (-1, 'ff')):
            self.assertEqual(codec.sidEncode(sId).hex(), sHex)
        self.assertEqual(codec.sidEncode(codec.toSigned64(0xFFFF000000000000)).hex(), 'fdffff00')

    def test_results_spell_minus_one_out(self):
        self.assertEqual(codec.sidEncode(-1, False).hex(), 'fdffffffffffffffffff')
        sWriter = MessageWriter(1024, '<')
        sWriter.sid(-1)
        sWriter.endMessage()
        self.assertEqual(sWriter.mPackets[0][0].hex(), 'fdffffffffffffffffff')

    def test_statement_id_reader_knows_markers_and_full_forms(self):
        sReader = MessageReader([bytes.fromhex('ff' 'fe' '00fe00011170' 'fdffff00')], '<')
        self.assertEqual(sReader.sid(), -1)
        self.assertIs(sReader.sid(), codec.SID_REPEAT)
        self.assertEqual(sReader.sid(), 70000)
        self.assertEqual(sReader.sid(), codec.toSigned64(0xFFFF000000000000))

    def test_byte_string_prefixes_by_length_and_order(self):
        for sLength, sOrder, sPrefix in ((253, '<', 'fd'), (254, '>', 'fe00fe'), (254, '<', 'fefe00'),
                                         (40000, '>', 'ff00009c40'), (40000, '<', 'ff409c0000')):
            sWriter = MessageWriter(65536, sOrder)
            sWriter.bytestring(b'x' * sLength)
            sWriter.endMessage()
            sPayload = b''.join(p for p, _ in sWriter.takePackets())
            self.assertEqual(sPayload[:len(sPrefix) // 2].hex(), sPrefix)
            self.assertEqual(MessageReader([sPayload], sOrder).bytestring(), b'x' * sLength)

    def test_packed_sqlstate_examples(self):
        for sState, sPacked in (('HY000', 2648), ('08S01', 16921088), ('22000', 130), ('2F000', 1410)):
            self.assertEqual(codec.packSqlState(sState), sPacked)
            self.assertEqual(codec.unpackSqlState(sPacked), sState)

    def test_writer_keeps_items_whole_and_runs_strings_on(self):
        # A 5000-byte string with 100 bytes of room in a 1024-byte packet:
        # that packet, four of 1016 payload bytes and 836 bytes of a sixth.
        sWriter = MessageWriter(1024, '<')
        sWriter.raw(b'\x00' * (1016 - 100))
        sWriter.content(b'y' * 5000)
        sWriter.endMessage()
        sSizes = [len(p) for p, _ in sWriter.takePackets()]
        self.assertEqual(sSizes, [1016, 1016, 1016, 1016, 1016, 836])

    def test_writer_flushes_when_room_is_short_of_the_threshold(self):
        sWriter = MessageWriter(32, '<')          # 24 payload bytes
        sWriter.raw(b'\x00' * 16)
        sWriter.varint(1)                          # 8 left < 9: new packet
        sWriter.endMessage()
        sPackets = sWriter.takePackets()
        self.assertEqual([(len(p), sLast) for p, sLast in sPackets], [(16, False), (1, True)])

    def test_reader_refuses_a_field_across_packets(self):
        with self.assertRaises(ProtocolError):
            MessageReader([b'\x81\x00', b'\x00\x01\x00'], '<').varint(32)
        with self.assertRaises(ProtocolError):
            MessageReader([b'\x00\x00', b'\x00\x01'], '<').fixed('i')
        self.assertEqual(MessageReader([b'\x03ab', b'c'], '<').bytestring(), b'abc')


class NumberImages(unittest.TestCase):
    def test_examples_of_the_image(self):
        for sText, sHex in (('-12.34', '3e5943'), ('0', '80'), ('100', 'c202'), ('1', 'c102'),
                            ('-1', '3e64'), ('0.5', 'c033')):
            self.assertEqual(im.numberEncode(Decimal(sText)).hex(), sHex, sText)

    def test_round_trip_against_decimal(self):
        sRandom = random.Random(7)
        for _ in range(2000):
            sDigits = sRandom.randint(1, 38)
            # made from text: arithmetic in the default context would keep only 28 of the digits
            sValue = Decimal('%s%dE%d' % ('-' if sRandom.random() < 0.5 else '', sRandom.randint(1, 10 ** sDigits - 1),
                                          sRandom.randint(-125, 124 - sDigits)))
            sImage = im.numberEncode(sValue)
            self.assertLessEqual(len(sImage), 21)
            self.assertEqual(im.numberDecode(sImage), sValue)
            # the image's order is the numbers' order for same-signed values
            self.assertEqual(sImage[0] & 0x80 != 0, sValue > 0)

    def test_every_digit_of_either_sign_reads_back(self):
        for sText in ('-123456789012345678901234567890', '-99999999999999999999999999999999999999',
                      '99999999999999999999999999999999999999', '-1234567890123456789012345678.0123456789',
                      '-0.00000000000000000000000000000000000000000012345678901234567890123456789',
                      '-12345678901234567890123456789012345678E+80'):
            with self.subTest(value=sText):
                # Decimal's equality is exact whatever the context's precision
                self.assertEqual(im.numberDecode(im.numberEncode(Decimal(sText))), Decimal(sText))

    def test_scale_rounds_half_up_and_range_is_checked(self):
        self.assertEqual(im.numberDecode(im.numberEncode(Decimal('123.456'), 2)), Decimal('123.46'))
        self.assertEqual(im.numberEncode(Decimal('0.0049'), 2), b'\x80')
        with self.assertRaises(im.ImageError):
            im.numberEncode(Decimal('1E126'))
        self.assertEqual(im.numberEncode(Decimal('1E-131')), b'\x80')

    def test_bad_digit_bytes_are_refused(self):
        for sHex in ('c1', 'c1ff', 'c100', '3e00' + '02' * 21):
            with self.assertRaises(im.ImageError):
                im.numberDecode(bytes.fromhex(sHex))


class DatetimeImages(unittest.TestCase):
    def test_julian_days_against_the_calendar(self):
        sBase = datetime.date(1970, 1, 1).toordinal()
        for sOrdinal in list(range(1, 3652060, 997)) + [datetime.date(2000, 2, 29).toordinal()]:
            sDate = datetime.date.fromordinal(sOrdinal)
            sJulian = im.dateToJulian(sDate.year, sDate.month, sDate.day)
            self.assertEqual(sJulian, 2440588 + sOrdinal - sBase)
            self.assertEqual(im.julianToDate(sJulian), (sDate.year, sDate.month, sDate.day))
        self.assertEqual(im.julianToDate(0), (-4713, 11, 24))
        self.assertEqual(im.dateToJulian(9999, 12, 31), im.MAX_JULIAN_DAY)

    def test_timestamp_image_is_microseconds_from_julian_day_zero(self):
        sImage = im.encodeValue(im.TIMESTAMP, '1970-01-01 00:00:00', '<')
        self.assertEqual(struct.unpack('<q', sImage)[0], 210866803200000000)
        sImage = im.encodeValue(im.TIMESTAMP, '9999-12-31 23:59:59.999999', '>')
        self.assertEqual(struct.unpack('>q', sImage)[0], 464269103999999999)
        sImage = im.encodeValue(im.DATE, '9999-12-31 23:59:59.5', '<')
        self.assertEqual(struct.unpack('<q', sImage)[0], 464269103999000000)

    def test_zone_is_the_negated_offset_and_utc_is_stored(self):
        sImage = im.encodeValue(im.TIMESTAMP_TZ, '2024-01-01 09:00:00+09:00', '<')
        sUtc, sZone = struct.unpack('<qi', sImage)
        self.assertEqual(sZone, -32400)
        self.assertEqual(sUtc, struct.unpack('<q', im.encodeValue(im.TIMESTAMP, '2024-01-01 00:00:00', '<'))[0])
        self.assertEqual(im.decodeValue(im.TIMESTAMP_TZ, sImage, '<'), '2024-01-01 09:00:00+09:00')
        sImage = im.encodeValue(im.TIME_TZ, '01:00:00-14:00', '>')
        self.assertEqual(struct.unpack('>qi', sImage), ((1 + 14) * 3600 * 1000000, 50400))
        self.assertEqual(im.decodeValue(im.TIME_TZ, sImage, '>'), '01:00:00-14:00')

    def test_round_trips_of_every_type(self):
        sCases = [(im.BOOLEAN, True), (im.NATIVE_SMALLINT, -32768), (im.NATIVE_INTEGER, 256),
                  (im.NATIVE_BIGINT, -(1 << 63)), (im.NATIVE_REAL, 1.5), (im.NATIVE_DOUBLE, -2.25),
                  (im.FLOAT, Decimal('3.142')), (im.NUMBER, Decimal('-0.05')), (im.CHARACTER, 'ab  '),
                  (im.VARCHAR, 'h\u00e9'), (im.LONGVARCHAR, 'x' * 70000), (im.BINARY, b'\x00\x01'),
                  (im.VARBINARY, b'\xff'), (im.LONGVARBINARY, b'\x01' * 40000),
                  (im.DATE, '2024-02-29'), (im.TIME, '23:59:59.999999'),
                  (im.TIMESTAMP, '0001-01-01 00:00:00.5'), (im.TIME_TZ, '12:30:00+05:30'),
                  (im.TIMESTAMP_TZ, '2024-06-30 23:00:00-10:00'), (im.INTERVAL_YM, '-1-2'),
                  (im.INTERVAL_DS, '3 04:05:06.5'), (im.ROWID, 'AAAAAAAAAABAACAAAAADAAE')]
        for sOrder in '<>':
            for sType, sValue in sCases:
                sImage = im.encodeValue(sType, sValue, sOrder)
                self.assertEqual(im.decodeValue(sType, sImage, sOrder), sValue, im.TYPE_NAMES[sType])

    def test_fixed_width_images_follow_the_wire_order(self):
        self.assertEqual(im.encodeValue(im.NATIVE_INTEGER, 256, '>').hex(), '00000100')
        self.assertEqual(im.encodeValue(im.INTERVAL_YM, '1-2', '>').hex(), '0000000e00000007')
        self.assertEqual(im.encodeValue(im.INTERVAL_DS, '-1 00:00:01', '<').hex(),
                         struct.pack('<qii', -1000000, -1, 10).hex())

    def test_images_without_a_form_are_refused(self):
        for sType in (im.DECIMAL, im.CLOB, im.BLOB):
            with self.assertRaises(im.ImageError):
                im.encodeValue(sType, 'x', '<')
        with self.assertRaises(im.ImageError):
            im.decodeValue(im.NATIVE_INTEGER, b'\x00' * 5, '<')
        with self.assertRaises(im.ImageError):
            im.decodeValue(im.BOOLEAN, b'\x02', '<')


class RowidText(unittest.TestCase):
    def test_groups_follow_the_part_boundaries(self):
        sImage = struct.pack('>QHIH', 1, 2, 3, 4)
        self.assertEqual(im.rowidToText(sImage), 'AAAAAAAAAAB' 'AAC' 'AAAAAD' 'AAE')
        sImage = struct.pack('>QHIH', (1 << 64) - 1, 0xFFFF, 0xFFFFFFFF, 0xFFFF)
        self.assertEqual(im.rowidToText(sImage), 'P//////////' 'P//' 'D/////' 'P//')
        self.assertEqual(im.rowidFromText('P//////////P//D/////P//'), sImage)
        with self.assertRaises(im.ImageError):
            im.rowidFromText('Q//////////P//D/////P//')


class HostVariables(unittest.TestCase):
    def test_host_variables_and_their_indicators_are_markers(self):
        for sText, sMarked in (
                ('SELECT :a, :b INDICATOR :c FROM T', 'SELECT ?, ? FROM T'),
                ('INSERT INTO T VALUES (:a :ai, :b)', 'INSERT INTO T VALUES (?, ?)'),
                ("SELECT ':a', \":b\" FROM T -- :c", "SELECT ':a', \":b\" FROM T -- :c"),
                ('SELECT 1 /* :x */ INTO :v FROM DUAL', 'SELECT 1 /* :x */ INTO ? FROM DUAL'),
                ('BEGIN :x := :y + 1; END;', 'BEGIN ? := ? + 1; END;'),
                ("SELECT '10:00' FROM DUAL", "SELECT '10:00' FROM DUAL"),
                ('x := 1', 'x := 1')):
            self.assertEqual(params.hostMarkers(sText), sMarked, sText)
            self.assertEqual(len(store.scanSql(sText)), sMarked.count('?') - sText.count('?'), sText)

    def test_assignment_block_returns_the_expression_as_parameter_one(self):
        sStore = store.SqliteStore(':memory:')
        self.addCleanup(sStore.close)
        sSession = store.SqliteSession(sStore)
        self.addCleanup(sSession.close)
        for sBlock, sIn, sValue, sTargets in (
                ('BEGIN :x := 10; END;', [None], 10, [1]),
                ('BEGIN\n  :x := :x * 3 + :y;\nEND;', [4, 4, 5], 17, [1, 2]),
                ('BEGIN ? := ? * 3 + ?; END;', [None, 4, 5], 17, [1]),
                ("BEGIN :x := 'a' || :y || :X; END;", ['old', 'b', 'old'], 'abold', [1, 3]),
                ('BEGIN :x := NULL; END;', [3], None, [1]),
                ("BEGIN :x := X'DEADBEEF'; END;", [None], b'\xde\xad\xbe\xef', [1]),
                ('begin :V := (SELECT DUMMY FROM DUAL); end;', [None], 'X', [1])):
            sIo = {i: params.PARAM_INPUT_OUTPUT for i in sTargets}
            sDescribed = sSession.prepare(sBlock)
            self.assertEqual((sDescribed.mParamCount, sDescribed.mParamTypes), (len(sIn), sIo), sBlock)
            sReply = sSession.execute(sBlock, [sIn])
            self.assertEqual(sReply.mParamTypes, sIo, sBlock)
            self.assertEqual({i: v[1].mValue for i, v in sReply.mOutValues.items()},
                             {i: sValue for i in sTargets}, sBlock)
            self.assertEqual(sReply.mTxnStarted, 0, sBlock)


if __name__ == '__main__':
    unittest.main()
