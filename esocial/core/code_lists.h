/*
 * Holds the code lists as constexpr std::array of std::string_view, so every code is a
 * compile-time constant, and as inline variables each list has one definition across every file
 * that includes it. Only the order carries meaning: an enumeration reads its value's code at the
 * index equal to the ordinal. Inserting, removing or reordering an entry therefore changes the
 * code of every later value of every enumeration sharing that list. Several lists skip numbers, so
 * an ordinal and the number in its code often differ.
 */
#pragma once
// The XML code lists of the eSocial code enumerations. The code of the value
// with ordinal i is entry i. A list is held once and shared by every
// enumeration with the same codes, so a list may be longer than an
// enumeration bound to it; codes beyond the enumeration's last value are
// not codes of that enumeration.

#include <array>
#include <string_view>

// Shared by 19 enumerations.
inline constexpr std::array<std::string_view, 2> kCodes_1_2{"1", "2"};
// Ordinal 0 reads S and ordinal 1 reads N.
inline constexpr std::array<std::string_view, 2> kCodesSimNao{"S", "N"};
// Shared by 11 enumerations.
inline constexpr std::array<std::string_view, 4> kCodes_1_2_3_4{"1", "2", "3", "4"};
// Shared by 4 enumerations.
inline constexpr std::array<std::string_view, 4> kCodes_0_1_2_3{"0", "1", "2", "3"};
// Shared by 4 enumerations.
inline constexpr std::array<std::string_view, 2> kCodes_0_1{"0", "1"};
// Shared by 14 enumerations.
inline constexpr std::array<std::string_view, 3> kCodes_1_2_3{"1", "2", "3"};
// Twenty-seven codes in the order shown, which is not alphabetical at the start: AP is ordinal 2
// and AM is ordinal 3.
inline constexpr std::array<std::string_view, 27> kCodesUf{
    "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
    "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
// Twenty-eight codes with gaps, so ordinal and number part ways from ordinal 2, which reads 11. A
// code not in the list, such as 02, has no ordinal here.
inline constexpr std::array<std::string_view, 28> kCodesCodIncCP{
    "00", "01", "11", "12", "13", "14", "15", "16", "21", "22", "23", "24", "25", "26",
    "31", "32", "34", "35", "51", "61", "91", "92", "93", "94", "95", "96", "97", "98"};
inline constexpr std::array<std::string_view, 46> kCodesCodIncIRRF{
    "00", "01", "09", "11", "12", "13", "14", "15", "31", "32", "33", "34", "35", "41", "42", "43",
    "44", "46", "47", "51", "52", "53", "54", "55", "61", "62", "63", "64", "70", "71", "72", "73",
    "74", "75", "76", "77", "78", "79", "81", "82", "83", "91", "92", "93", "94", "95"};
// Ordinal 1 reads 11 and ordinal 4 reads 91.
inline constexpr std::array<std::string_view, 5> kCodesCodIncFGTS{"00", "11", "12", "21", "91"};
inline constexpr std::array<std::string_view, 4> kCodesCodIncSIND{"00", "11", "31", "91"};
// Ordinals 0 to 7 read 1 to 8, then ordinal 8 reads 99.
inline constexpr std::array<std::string_view, 9> kCodesIndMatProc{"1", "2", "3", "4", "5",
                                                                  "6", "7", "8", "99"};
// Shared by 6 enumerations.
inline constexpr std::array<std::string_view, 3> kCodes_0_1_2{"0", "1", "2"};
// Shared by 4 enumerations.
inline constexpr std::array<std::string_view, 4> kCodes_1_2_3_9{"1", "2", "3", "9"};
// Shared by 2 enumerations.
inline constexpr std::array<std::string_view, 5> kCodes_0_1_2_3_4{"0", "1", "2", "3", "4"};
inline constexpr std::array<std::string_view, 6> kCodesTpAcConv{"A", "B", "C", "D", "E", "F"};
inline constexpr std::array<std::string_view, 14> kCodesIndSusp{
    "01", "02", "03", "04", "05", "08", "09", "10", "11", "12", "13", "14", "90", "92"};
// Ordinal 1 reads 3; no entry reads 2.
inline constexpr std::array<std::string_view, 2> kCodesTpInscAmbTab{"1", "3"};
// One-letter codes first, then the four two-letter ones at ordinals 5 to 8.
inline constexpr std::array<std::string_view, 9> kCodesCnh{"A",  "B",  "C",  "D", "E",
                                                           "AB", "AC", "AD", "AE"};
inline constexpr std::array<std::string_view, 13> kCodesClassTrabEstrang{
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "99"};
// Skips 05 and 08, so ordinal 4 reads 06 and ordinal 10 reads 99.
inline constexpr std::array<std::string_view, 11> kCodesTpDep{"01", "02", "03", "04", "06", "07",
                                                              "09", "10", "11", "12", "99"};
inline constexpr std::array<std::string_view, 5> kCodesTpAdmissao{"1", "2", "3", "4", "5"};
inline constexpr std::array<std::string_view, 7> kCodesTpProv{"1", "2", "3", "4", "5", "6", "99"};
inline constexpr std::array<std::string_view, 7> kCodesUndSalFixo{"1", "2", "3", "4",
                                                                  "5", "6", "7"};
inline constexpr std::array<std::string_view, 8> kCodesTpDia{"1", "2", "3", "4",
                                                             "5", "6", "7", "8"};
// Ordinal 5 reads 8.
inline constexpr std::array<std::string_view, 6> kCodesTpAso{"0", "1", "2", "3", "4", "8"};
inline constexpr std::array<std::string_view, 9> kCodesTpRegistrador{"1", "2", "3", "4", "5",
                                                                     "6", "7", "8", "9"};
// Shared by 2 enumerations.
inline constexpr std::array<std::string_view, 6> kCodes_1_2_3_4_5_9{"1", "2", "3", "4", "5", "9"};
// No 3: ordinal 2 reads 4.
inline constexpr std::array<std::string_view, 5> kCodesTpAvPrevio{"1", "2", "4", "5", "6"};
inline constexpr std::array<std::string_view, 6> kCodesNrLeiAnistia{
    "LEI66831979", "LEI86321993", "LEI88781994", "LEI105592002", "LEI107902003", "LEI112822006"};
inline constexpr std::array<std::string_view, 6> kCodesIdAquis{"1", "2", "3", "4", "5", "6"};
inline constexpr std::array<std::string_view, 5> kCodesIndComerc{"2", "3", "7", "8", "9"};
// No 4 or 8: ordinal 3 reads 5 and ordinal 6 reads 9.
inline constexpr std::array<std::string_view, 7> kCodesTpPgto{"1", "2", "3", "5", "6", "7", "9"};
// Thirty codes that skip 02, 04, 09 and 32, so ordinal 29 reads 34.
inline constexpr std::array<std::string_view, 30> kCodesMotivosAfastamento{
    "01", "03", "05", "06", "07", "08", "10", "11", "12", "13", "14", "15", "16", "17", "18",
    "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "33", "34"};
// Ordinal 0 reads O and ordinal 1 reads N.
inline constexpr std::array<std::string_view, 2> kCodesNatEstagio{"O", "N"};
inline constexpr std::array<std::string_view, 6> kCodesNivelEstagio{"1", "2", "3", "4", "8", "9"};
inline constexpr std::array<std::string_view, 7> kCodesRegPt{"0", "1", "2", "3", "4", "5", "6"};
inline constexpr std::array<std::string_view, 4> kCodesContPCD{"0", "1", "2", "9"};
// Twenty codes; ordinal 19 reads 99.
inline constexpr std::array<std::string_view, 20> kCodesClassTrib{
    "00", "01", "02", "03", "04", "06", "07", "08", "09", "10",
    "11", "13", "14", "21", "22", "60", "70", "80", "85", "99"};
