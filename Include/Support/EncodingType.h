// The text encodings the system knows, numbered 0 to ENC_MAX, with the conversion-library name of
// each, the largest number of code units one code point takes and whether every ASCII character is
// the same single byte.
#ifndef ORVEX_SUPPORT_ENCODINGTYPE_H
#define ORVEX_SUPPORT_ENCODINGTYPE_H

// X(number, enumerator, converter name, max code units per code point, ASCII-compatible)
#define ORVEX_ENCODING_LIST(X) \
    X(0, ENC_UTF8, "UTF-8", 4, true) \
    X(1, ENC_UTF16_LE, "UTF-16LE", 2, false) \
    X(2, ENC_UTF16_BE, "UTF-16BE", 2, false) \
    X(3, ENC_UTF32_LE, "UTF-32LE", 1, false) \
    X(4, ENC_UTF32_BE, "UTF-32BE", 1, false) \
    X(5, ENC_LATIN1, "latin1", 1, true) \
    X(6, ENC_CP1252, "cp1252", 1, true) \
    X(7, ENC_US_ASCII, "US-ASCII", 1, true) \
    X(8, ENC_ISO_8859_2, "ISO-8859-2", 1, true) \
    X(9, ENC_ISO_8859_3, "ISO-8859-3", 1, true) \
    X(10, ENC_ISO_8859_4, "ISO-8859-4", 1, true) \
    X(11, ENC_ISO_8859_5, "ISO-8859-5", 1, true) \
    X(12, ENC_ISO_8859_6, "ISO-8859-6", 1, true) \
    X(13, ENC_ISO_8859_7, "ISO-8859-7", 1, true) \
    X(14, ENC_ISO_8859_8, "ISO-8859-8", 1, true) \
    X(15, ENC_ISO_8859_9, "ISO-8859-9", 1, true) \
    X(16, ENC_ISO_8859_10, "ISO-8859-10", 2, true) \
    X(17, ENC_ISO_2022_JP_1, "ISO_2022,locale=ja,version=1", 6, false) \
    X(18, ENC_SJIS, "SJIS", 2, false) \
    X(19, ENC_EUC_JP, "EUC-JP", 3, false) \
    X(20, ENC_ISO_646_IRV, "ISO_646.irv:1991", 2, true) \
    X(21, ENC_KS_C_5601, "KS-C-5601", 2, false) \
    X(22, ENC_ISO_2022_KR, "ISO_2022,locale=ko,version=0", 8, false) \
    X(23, ENC_EUC_KR, "EUC-KR", 2, false) \
    X(24, ENC_ISO_2022_JP, "ISO_2022,locale=ja,version=0", 6, false) \
    X(25, ENC_ISO_2022_JP_2, "ISO_2022,locale=ja,version=2", 6, false) \
    X(26, ENC_GB_2312, "GB-2312", 2, false) \
    X(27, ENC_ISO_2022_CN, "ISO-2022-CN", 8, false) \
    X(28, ENC_ISO_2022_CN_EXT, "ISO-2022-CN-EXT", 8, false) \
    X(29, ENC_ISO_8859_13, "ISO-8859-13", 1, true) \
    X(30, ENC_ISO_8859_14, "ISO-8859-14", 1, true) \
    X(31, ENC_ISO_8859_15, "ISO-8859-15", 1, true) \
    X(32, ENC_GBK, "GBK", 2, false) \
    X(33, ENC_HP_ROMAN8, "HP-ROMAN8", 2, true) \
    X(34, ENC_CP850, "CP850", 1, true) \
    X(35, ENC_IBM852, "IBM852", 2, true) \
    X(36, ENC_IBM437, "IBM437", 1, true) \
    X(37, ENC_WINDOWS_31J, "Windows-31J", 2, false) \
    X(38, ENC_GB2312, "GB2312", 2, false) \
    X(39, ENC_BIG5, "BIG5", 2, false) \
    X(40, ENC_MACINTOSH, "macintosh", 1, true) \
    X(41, ENC_IBM037, "IBM037", 1, false) \
    X(42, ENC_IBM273, "IBM273", 1, false) \
    X(43, ENC_IBM277, "IBM277", 1, false) \
    X(44, ENC_IBM278, "IBM278", 1, false) \
    X(45, ENC_IBM280, "IBM280", 2, false) \
    X(46, ENC_IBM284, "IBM284", 1, false) \
    X(47, ENC_IBM285, "IBM285", 1, false) \
    X(48, ENC_IBM290, "IBM290", 1, false) \
    X(49, ENC_IBM297, "IBM297", 1, false) \
    X(50, ENC_IBM420, "IBM420", 1, false) \
    X(51, ENC_IBM424, "IBM424", 2, false) \
    X(52, ENC_IBM500, "IBM500", 1, false) \
    X(53, ENC_IBM851, "IBM851", 2, false) \
    X(54, ENC_IBM855, "IBM855", 2, true) \
    X(55, ENC_IBM857, "IBM857", 2, true) \
    X(56, ENC_IBM860, "IBM860", 2, true) \
    X(57, ENC_IBM861, "IBM861", 2, true) \
    X(58, ENC_IBM863, "IBM863", 2, true) \
    X(59, ENC_IBM864, "IBM864", 2, true) \
    X(60, ENC_IBM865, "IBM865", 2, true) \
    X(61, ENC_IBM869, "IBM869", 2, true) \
    X(62, ENC_IBM870, "IBM870", 1, false) \
    X(63, ENC_IBM871, "IBM871", 2, false) \
    X(64, ENC_IBM918, "IBM918", 2, false) \
    X(65, ENC_IBM1026, "IBM1026", 2, false) \
    X(66, ENC_KOI8_R, "KOI8-R", 1, false) \
    X(67, ENC_HZ_GB_2312, "HZ-GB-2312", 4, false) \
    X(68, ENC_IBM866, "IBM866", 1, true) \
    X(69, ENC_IBM775, "IBM775", 1, true) \
    X(70, ENC_IBM00858, "IBM00858", 2, true) \
    X(71, ENC_IBM01140, "IBM01140", 2, false) \
    X(72, ENC_IBM01141, "IBM01141", 2, false) \
    X(73, ENC_IBM01142, "IBM01142", 2, false) \
    X(74, ENC_IBM01143, "IBM01143", 2, false) \
    X(75, ENC_IBM01144, "IBM01144", 2, false) \
    X(76, ENC_IBM01145, "IBM01145", 2, false) \
    X(77, ENC_IBM01146, "IBM01146", 2, false) \
    X(78, ENC_IBM01147, "IBM01147", 2, false) \
    X(79, ENC_IBM01148, "IBM01148", 2, false) \
    X(80, ENC_IBM01149, "IBM01149", 2, false) \
    X(81, ENC_IBM1047, "IBM1047", 2, false) \
    X(82, ENC_CP1250, "cp1250", 1, true) \
    X(83, ENC_CP1251, "cp1251", 1, true) \
    X(84, ENC_CP1253, "cp1253", 1, false) \
    X(85, ENC_CP1254, "cp1254", 1, true) \
    X(86, ENC_CP1255, "cp1255", 1, true) \
    X(87, ENC_CP1256, "cp1256", 1, true) \
    X(88, ENC_CP1257, "cp1257", 1, true) \
    X(89, ENC_CP1258, "cp1258", 2, true) \
    X(90, ENC_WINDOWS_874, "windows-874", 2, false) \
    X(91, ENC_IBM_1250, "ibm-1250", 1, true) \
    X(92, ENC_IBM_5346, "ibm-5346", 1, true) \
    X(93, ENC_IBM_1251, "ibm-1251", 1, true) \
    X(94, ENC_IBM_5347, "ibm-5347", 1, true) \
    X(95, ENC_IBM_1252, "ibm-1252", 1, true) \
    X(96, ENC_IBM_5348, "ibm-5348", 1, true) \
    X(97, ENC_IBM_1253, "ibm-1253", 1, true) \
    X(98, ENC_IBM_5349, "ibm-5349", 1, true) \
    X(99, ENC_IBM_1254, "ibm-1254", 1, true) \
    X(100, ENC_IBM_5350, "ibm-5350", 1, true) \
    X(101, ENC_IBM_9447, "ibm-9447", 1, true) \
    X(102, ENC_IBM_5351, "ibm-5351", 1, true) \
    X(103, ENC_IBM_9448, "ibm-9448", 1, true) \
    X(104, ENC_IBM_5352, "ibm-5352", 1, true) \
    X(105, ENC_IBM_9449, "ibm-9449", 1, true) \
    X(106, ENC_IBM_5353, "ibm-5353", 1, true) \
    X(107, ENC_IBM_1258, "ibm-1258", 1, true) \
    X(108, ENC_IBM_5354, "ibm-5354", 1, true) \
    X(109, ENC_MS874, "MS874", 2, false) \
    X(110, ENC_IBM_874, "ibm-874", 2, false) \
    X(111, ENC_WINDOWS_949_2000, "windows-949-2000", 2, false) \
    X(112, ENC_IBM_1363_P11B_1998, "ibm-1363_P11B-1998", 2, false) \
    X(113, ENC_WINDOWS_936_2000, "windows-936-2000", 2, false) \
    X(114, ENC_IBM_1386, "ibm-1386", 2, false) \
    X(115, ENC_WINDOWS_950_2000, "windows-950-2000", 2, false) \
    X(116, ENC_IBM_1373, "ibm-1373", 2, false) \
    X(117, ENC_IBM862, "IBM862", 2, false) \
    X(118, ENC_IBM868, "IBM868", 2, false) \
    X(119, ENC_TD_KANJIEUC_0U, "td_kanjieuc_0u", 3, false) \
    X(120, ENC_TD_KANJISJIS_0S, "td_kanjisjis_0s", 2, false) \
    X(121, ENC_TD_EBCDIC, "td_ebcdic", 2, false) \
    X(122, ENC_TD_EBCDIC037_0E, "td_ebcdic037_0e", 2, false) \
    X(123, ENC_TD_EBCDIC273_0E, "td_ebcdic273_0e", 2, false) \
    X(124, ENC_TD_EBCDIC277_0E, "td_ebcdic277_0e", 2, false) \
    X(125, ENC_TD_HANGULEBCDIC933_1II, "td_hangulebcdic933_1ii", 3, false) \
    X(126, ENC_TD_HANGULKSC5601_2R4, "td_hangulksc5601_2r4", 2, false) \
    X(127, ENC_TD_KANJIEBCDIC5026_0I, "td_kanjiebcdic5026_0i", 3, false) \
    X(128, ENC_TD_KANJIEBCDIC5035_0I, "td_kanjiebcdic5035_0i", 3, false) \
    X(129, ENC_TD_KATAKANAEBCDIC, "td_katakanaebcdic", 3, false) \
    X(130, ENC_TD_LATIN1252_0A, "td_latin1252_0a", 2, false) \
    X(131, ENC_TD_LATIN1_0A, "td_latin1_0a", 2, false) \
    X(132, ENC_TD_LATIN9_0A, "td_latin9_0a", 2, false) \
    X(133, ENC_TD_SCHEBCDIC935_2IJ, "td_schebcdic935_2ij", 3, false) \
    X(134, ENC_TD_SCHGB2312_1T0, "td_schgb2312_1t0", 2, false) \
    X(135, ENC_TD_TCHBIG5_1R0, "td_tchbig5_1r0", 2, false) \
    X(136, ENC_TD_TCHEBCDIC937_3IB, "td_tchebcdic937_3ib", 3, false) \
    X(137, ENC_TD_HANGUL949_7R0, "td_hangul949_7r0", 2, false) \
    X(138, ENC_TD_SCHINESE936_6R0, "td_schinese936_6r0", 2, false) \
    X(139, ENC_TD_TCHINESE950_8R0, "td_tchinese950_8r0", 2, false) \
    X(140, ENC_CESU_8, "CESU-8", 6, true)

namespace Orvex { namespace Support {

enum EncodingType : int
{
    ENC_INVALID = -1,
#define ORVEX_ENCODING_ENUMERATOR(num, name, icu, units, ascii) name = num,
    ORVEX_ENCODING_LIST(ORVEX_ENCODING_ENUMERATOR)
#undef ORVEX_ENCODING_ENUMERATOR
    ENC_MAX = ENC_CESU_8
};

// Number of encodings, 0 to ENC_MAX.
const int ENC_COUNT = ENC_MAX + 1;

}}

#endif
