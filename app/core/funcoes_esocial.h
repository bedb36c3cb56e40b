#pragma once
// Free helper routines of the application: text and number formatting used
// by the builders and the window, the worker-category choice and the texts
// shared by every error box. Texts are UTF-8; positions and lengths count
// characters. None of them keeps state or raises.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/util/date_time.h"
#include "foundation/util/format_settings.h"

class TPrompt;

// The text without ".", ":", " ", ",", "/" and "-".
std::string LimpaPontuacao(std::string_view texto);
// Accented letters (and "µ", "€") replaced by their plain letters.
std::string LimpaAcentos(std::string_view texto);
// Only the digits "0" to "9".
std::string SomenteNumeros(std::string_view texto);
// "a" to "z" upper-cased; every other character unchanged.
std::string Maiusculas(std::string_view texto);
int Tamanho(std::string_view texto);
// The first n characters.
std::string Esquerda(std::string_view texto, int n);
// The last n characters when n is less than the length, else the text.
std::string Direita(std::string_view texto, int n);
// n characters from the 1-based position.
std::string Copia(std::string_view texto, int posicao, int n);
std::string Espacos(int n);
// The number rounded to `decimais` in plain notation ("." decimal point),
// zeros (blanks) put in front up to `largura` characters: 42 → "00042".
std::string FormataNumeroZeros(double numero, int largura, int decimais);
std::string FormataNumeroEspacos(double numero, int largura, int decimais);
// The trimmed text with the digit put in front up to `largura` characters.
std::string PreencheEsquerda(std::string_view texto, int largura, int digito);
// The code (0..255) of the first byte of a single-byte text; 0 when empty.
int CodigoCaractere(std::string_view texto);
// The last day of the date's month.
TDateTime UltimoDiaMes(TDateTime data);

// The program's regional settings: dd/mm/yyyy, "," decimal, "." thousands,
// two-digit years within a 50-year window. They are returned, never written
// into the process-wide FormatSettings(): the application passes them where
// it formats texts for people.
TFormatSettings AjustaFormatos();
// A value with the number mask of `seletor` under those settings: 0
// "###,###,##0", 1 "###,###,##0.0", 2 "###,###,##0.00", 3 three decimals,
// 4 and 5 four, any other eight.
std::string FormataValor(int seletor, double valor);

// The text of the box every data operation shows on an unexpected error.
std::string TextoSituacaoAtipica(std::string_view mensagem);

// True when the text is empty after dropping punctuation and blanks.
bool ChecaVazio(std::string_view texto);

// The 38 worker categories, "code text" per line, in list order.
const std::vector<std::string>& ListaCategorias();

// Dialog helpers over the prompt.
bool Confirma(TPrompt& prompt, const std::string& texto);
std::string EscolheNaLista(TPrompt& prompt, const std::string& titulo, const std::string& rotulo,
                           const std::vector<std::string>& itens);
// The category code the user picked (101, 761, ...), 0 when cancelled.
int SelecionaCategoria(TPrompt& prompt);
// True exactly for the categories of self-employed contributors that the
// payroll product pays as workers without bond: "701", "711" and "712".
bool Checa_Categoria_TSV(const std::string& sCategoria);
