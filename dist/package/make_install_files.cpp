// Draws and writes the files an installation adds around the program tree:
//   icons/<N>x<N>/tq318.png, icons/<N>x<N>/tq318-seto.png   menu icons
//   tq318.1                  the manual page, from the tool's own help texts
//   tq318.bash-completion    bash completion, from the tool's table of commands
// Usage: tq_make_install_files <output folder>   (QT_QPA_PLATFORM=offscreen)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/CliOptions.h"

namespace {

using tq::cli::CommandSpec;
using tq::cli::OptionSpec;

// Each size gets its own icons/NxN folder holding both icons, so seven folders and fourteen PNG
// files.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// --- Icons ------------------------------------------------------------------------

// A hand-held radio on a 256-unit canvas; the setup tool's icon adds a key.
QImage Icon(int size, bool withKey) {
  // Premultiplied ARGB filled transparent, so everything outside the rounded shapes stays
  // see-through.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Every coordinate below is on a 256-unit canvas: at size 32 the factor is 0.125, so the body's
  // x range 60..196 lands on 7.5..24.5 pixels.
  p.scale(size / 256.0, size / 256.0);
  p.setPen(Qt::NoPen);
  // Antenna and knob.
  p.setBrush(QColor(40, 43, 50));
  // The antenna (y 8..88) and the knob (y 42..76) reach below the body's top at y 66; they are
  // drawn before the body so that the body covers their lower ends.
  p.drawRoundedRect(QRectF(78, 8, 26, 80), 10, 10);
  p.drawRoundedRect(QRectF(150, 42, 28, 34), 6, 6);
  // Body.
  QLinearGradient body(64, 0, 192, 0);
  body.setColorAt(0, QColor(44, 48, 58));
  body.setColorAt(0.5, QColor(84, 92, 108));
  body.setColorAt(1, QColor(40, 44, 52));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(60, 66, 136, 184), 26, 26);
  // Display.
  QLinearGradient lcd(0, 92, 0, 150);
  lcd.setColorAt(0, QColor(170, 230, 140));
  lcd.setColorAt(1, QColor(110, 190, 90));
  p.setBrush(lcd);
  p.drawRoundedRect(QRectF(80, 90, 96, 58), 8, 8);
  // Keypad.
  p.setBrush(QColor(200, 205, 215));
  // A 3 by 3 keypad with keys 32 units apart across and 26 down: the last key ends at x 172 and y
  // 232, inside the body, which ends at 196 and 250.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) p.drawRoundedRect(QRectF(84 + col * 32, 164 + row * 26, 24, 16), 4, 4);
  if (withKey) {
    // A gold key across the lower right corner.
    p.translate(188, 196);
    p.rotate(-40);
    p.setBrush(QColor(226, 176, 40));
    p.setPen(QPen(QColor(120, 84, 10), 5));
    QPainterPath key;
    key.addEllipse(QPointF(0, 0), 34, 34);
    key.addRect(QRectF(26, -9, 64, 18));
    key.addRect(QRectF(70, 9, 10, 16));
    key.addRect(QRectF(52, 9, 10, 12));
    // simplified() merges the ring and the bars into one outline, so the brown pen traces only the
    // outer edge and draws no seams where the shapes overlap.
    p.drawPath(key.simplified());
    p.setBrush(QColor(60, 64, 74));
    // The pen is dropped so the hole in the ring is a plain dark disc in the body's colour.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(-6, 0), 11, 11);
  }
  return image;
}

bool WriteIcons(const QString& folder) {
  for (int size : kIconSizes) {
    const QString dir = QString("%1/icons/%2x%2").arg(folder).arg(size);
    // mkpath also creates missing parents. The loop stops at the first failure, and the icons
    // already written for smaller sizes are left in place.
    if (!QDir().mkpath(dir)) return false;
    if (!Icon(size, false).save(dir + "/tq318.png") || !Icon(size, true).save(dir + "/tq318-seto.png")) return false;
  }
  return true;
}

// --- Help texts ---------------------------------------------------------------------

// Preformatted text for roff: backslashes and leading control characters escaped.
std::string Roff(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    // In roff, a line that starts with '.' or '\'' would be read as a request; the zero-width \&
    // in front keeps it as text.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    // A backslash becomes \e so it prints itself, and '-' becomes \- so option dashes are not set
    // as hyphens.
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
    lineStart = c == '\n';
  }
  // The text must end in a newline so the .fi that follows starts on its own line.
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

std::string ManPage() {
  std::string m;
  // The header takes the version text up to the first space at or after index 6; if there is none,
  // find returns npos and the whole text is used.
  m += ".TH TQ318 1 \"\" \"" + tq::cli::VersionText().substr(0, tq::cli::VersionText().find(' ', 6)) +
       "\" \"User Commands\"\n";
  m += ".SH NAME\ntq318 \\- the TQ-318 programming software on the command line\n";
  m += ".SH SYNOPSIS\n.B tq318\n.I COMMAND\n[\\fIOPTIONS\\fR] [\\fIFILE\\fR]\n";
  // Each help text is wrapped in .nf/.fi, so its line breaks and column layout come out as the
  // tool prints them.
  m += ".SH DESCRIPTION\n.nf\n" + Roff(tq::cli::ToolHelp()) + ".fi\n";
  m += ".SH COMMANDS\n";
  for (const CommandSpec* c : tq::cli::Commands())
    m += ".SS tq318 " + c->name + "\n.nf\n" + Roff(tq::cli::CommandHelp(*c)) + ".fi\n";
  m += ".SH FILES\n"
       ".TP\n.I <install root>/language/mysetup.ini\n"
       "The settings of the programs (port, flow control, stop bits, language). In an installed tree\n"
       "each user's copy is kept in\n.IR ~/.config/tq318/language/mysetup.ini .\n"
       ".TP\n.I <install root>/V200/tq318\\-print\n"
       "Draws the report of\n.BR \"tq318 print\" ,\n"
       "which runs it from its own folder: tq318 itself loads no graphics libraries.\n"
       ".SH SEE ALSO\n.BR TQ_318 (1)\n";
  return m;
}

// How the value of an option completes, from the value its help names:
// files ("FILE.dat", "REPORT.pdf"), serial devices ("DEV"), the choices
// ("en|zh"), or nothing ("N", "TEXT").
std::string ValueCompletion(const std::string& value) {
  // File names are tested first, so any value with a dot completes as a file: "REPORT.pdf" is a
  // file, while "en|zh" has no dot and falls through to the choices.
  if (value.find("FILE") != std::string::npos || value.find('.') != std::string::npos)
    return "COMPREPLY=($(compgen -f -- \"$cur\"))";
  if (value == "DEV")
    return "COMPREPLY=($(compgen -W \"$(ls -d /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* 2>/dev/null)\" -- \"$cur\"))";
  if (value.find('|') != std::string::npos) {
    std::string choices = value;
    // compgen -W takes a space-separated word list, so "en|zh" becomes "en zh".
    for (char& ch : choices) ch = ch == '|' ? ' ' : ch;
    return "COMPREPLY=($(compgen -W \"" + choices + "\" -- \"$cur\"))";
  }
  return "COMPREPLY=()";
}

std::string Completion() {
  std::string words, cases, valueCases;
  // Keyed by spelling; emplace keeps the first entry, so when two commands give one option
  // different values, the command that comes first in the table decides how it completes.
  std::map<std::string, std::string> values;  // option -> how its value completes
  for (const CommandSpec* c : tq::cli::Commands()) {
    words += (words.empty() ? "" : " ") + c->name;
    // A set per command sorts the spellings and drops duplicates.
    std::set<std::string> spellings;
    for (const OptionSpec* o : c->AllOptions()) {
      if (o->name == "version") continue;  // offered before a command word
      std::vector<std::string> forms = {"--" + o->name};
      if (o->shortName != 0) forms.push_back(std::string("-") + o->shortName);
      for (const std::string& form : forms) {
        spellings.insert(form);
        if (o->TakesValue()) values.emplace(form, ValueCompletion(o->value));
      }
    }
    std::string list;
    for (const std::string& option : spellings) list += (list.empty() ? "" : " ") + option;
    // Each command becomes one case arm that sets opts to its sorted option list.
    cases += "    " + c->name + ") opts=\"" + list + "\" ;;\n";
  }
  for (const auto& [option, how] : values) valueCases += "    " + option + ") " + how + "; return ;;\n";

  std::string s;
  s += "# bash completion for tq318, generated from its table of commands.\n";
  s += "_tq318() {\n";
  s += "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\" cmd=\"\" w opts\n";
  // Scans the words between the program name and the current word; cmd stays empty until a command
  // word is found.
  s += "  for w in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n";
  s += "    case \"$w\" in " ;
  std::string alternatives = words;
  // The command names joined by '|' form a single case pattern, for example "read|show|write".
  for (char& ch : alternatives) ch = ch == ' ' ? '|' : ch;
  s += alternatives + ") cmd=\"$w\"; break ;; esac\n";
  s += "  done\n";
  // The previous word is checked first: after an option that takes a value, the value is completed
  // and the function returns.
  s += "  case \"$prev\" in\n" + valueCases + "  esac\n";
  s += "  case \"$cmd\" in\n" + cases;
  // Before any command word, only the command names and help, --help and --version are offered.
  s += "    *) COMPREPLY=($(compgen -W \"" + words + " help --help --version\" -- \"$cur\")); return ;;\n";
  s += "  esac\n";
  // Once a command is known, a word starting with '-' completes from that command's options, and
  // any other word completes as a file name.
  s += "  if [[ \"$cur\" == -* ]]; then\n";
  s += "    COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n";
  s += "  else\n";
  s += "    COMPREPLY=($(compgen -f -- \"$cur\"))\n";
  s += "  fi\n";
  s += "}\n";
  s += "complete -o filenames -F _tq318 tq318\n";
  return s;
}

bool WriteText(const QString& path, const std::string& text) {
  // Binary mode writes the text byte for byte with '\n' line ends; the stream's state after the
  // write gives the result.
  std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  // The application object is created first, before the argument check and before any painting or
  // saving.
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tq_make_install_files <output folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // The steps stop at the first failure, and the message names only the output folder, not the
  // step that failed.
  if (!QDir().mkpath(folder) || !WriteIcons(folder) || !WriteText(folder + "/tq318.1", ManPage()) ||
      !WriteText(folder + "/tq318.bash-completion", Completion())) {
    std::fprintf(stderr, "tq_make_install_files: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
