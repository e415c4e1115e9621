// tq318 edit FILE.dat --channel N --item K --value V ...: channel items set
// with the rules of the channel table.
#include "channels/core/EditChannelItems.h"
#include "cli/CommandSupport.h"
#include "cli/Session.h"
#include "model/FieldCatalogue.h"

namespace tq::cli {

namespace {

// The values a channel item takes, as the field catalogue accepts them:
// "0/1" for a check or a two-item list, else "min..max".
std::string ItemMax(int item) { return std::to_string(fields::ChannelItemField(item)->values.Max()); }
// A field whose values run from 0 to 1 prints as "0/1", so a check box reads as "0/1". Any other
// range prints as "min..max", for example 0 to 2 gives "0..2".
std::string ItemRange(int item) {
  const fields::Values& v = fields::ChannelItemField(item)->values;
  if (v.Min() == 0 && v.Max() == 1) return "0/1";
  return std::to_string(v.Min()) + ".." + std::to_string(v.Max());
}

// The items --item takes, as the help lists them.
std::string ItemsHelp() {
  // The ranges are read from the field catalogue at build time, so the help follows the catalogue.
  // Since the spec is static, this runs only once.
  return "item number and value:\n"
         "1 receive frequency (MHz, e.g. 435.1)\n"
         "2 transmit column: frequency, or offset such as +5\n"
         "  with --offset-display\n"
         "4 receive tone, 5 transmit tone (0 off, 1..50 CTCSS,\n"
         "  51..166 DCS normal, 167.." + ItemMax(kItemRxTone) + " DCS inverted)\n"
         "6 power (" + ItemRange(kItemTxPower) + "), 7 scan skip (" + ItemRange(kItemScanSkip) + "), 8 optional\n"
         "  signalling (" + ItemRange(kItemOptSignal) + "), 9 spacing (" + ItemRange(kItemChSpace) +
         "), 10 PTT ID (" + ItemRange(kItemPttId) + "),\n"
         "11 busy lock (" + ItemRange(kItemBusyLock) + "), 12 reverse/talkaround (" + ItemRange(kItemRevTalkSel) +
         "),\n"
         "13 call 1, 22 call 2 (0 off, 1.." + ItemMax(kItemAutoDial1) + " DTMF code memory),\n"
         "14 scramble, 15 transmit inhibit, 16 talkaround,\n"
         "17 reverse, 18 whisper, 19 compander,\n"
         "21 signalling relation (all " + ItemRange(kItemSignalRelation) + ")";
}

int RunEdit(const Options& options, CommandContext& context) {
  Session s(options, context.executablePath, context.console);
  // A file that cannot be opened ends the command with status 2 before anything is edited.
  if (!s.files.OpenFile(options.file)) return kExitUsage;
  std::string error;
  // All pairs are applied to the document in the order given. On the first failure the error is
  // printed with a help hint and the file is not saved.
  if (!EditChannelItems(s.core.document, s.ui(), options.channel, options.items, options.offsetDisplay, &error)) {
    s.console.Err("tq318: " + error + "\nTry 'tq318 edit --help'.\n");
    return kExitUsage;
  }
  // The save happens only after every pair has been applied, so a failed edit leaves the file on
  // disk as it was.
  if (!s.files.DirectSave()) return kExitUsage;
  return kExitOk;
}

}  // namespace

const CommandSpec& EditCommand() {
  static const CommandSpec command{
      .name = "edit",
      .synopsis = "FILE.dat --channel N --item K --value V ...",
      .summary = "set channel items as the channel table does",
      .help = "Usage: tq318 edit FILE.dat --channel N --item K --value V [--item K --value V ...]\n"
              "                  [--offset-display]\n"
              "\n"
              "Sets items of channel N (1..128; group g, member m is (g - 1) x 16 + m) with\n"
              "the rules of the channel table and saves the file. The pairs are applied in\n"
              "the order given. A receive frequency typed into an empty channel creates it;\n"
              "an empty receive frequency removes the channel (not the last one). A\n"
              "frequency outside the band is moved to the band edge and the warning is\n"
              "printed.\n"
              "\n",
      .options =
          {
              {.name = "channel", .value = "N", .text = "the channel number",
               .take = [](Options& o, const std::string& v) -> std::string {
                 // 0 means --channel was not given; check refuses it. A given value must therefore
                 // lie in 1..128.
                 if (!ParseInt(v, 1, 128, o.channel)) return "--channel takes a channel number from 1 to 128";
                 return {};
               }},
              {.name = "item", .value = "K", .row = "--item K --value V", .text = ItemsHelp(),
               .take = [](Options& o, const std::string& v) -> std::string {
                 // Each --item must be followed by its --value, so "--item 4 --item 5" is refused
                 // at the second --item.
                 if (o.itemAwaitsValue) return "each --item needs its --value before the next --item";
                 int n = 0;
                 // Only the range 1..99 is checked here, which is wider than the item numbers the
                 // help lists.
                 if (!ParseInt(v, 1, 99, n)) return "--item takes a channel item number, not " + Quoted(v);
                 // The pair is stored now with an empty value, which the following --value fills;
                 // this keeps the pairs in command-line order.
                 o.items.emplace_back(n, std::string());
                 o.itemAwaitsValue = true;
                 return {};
               }},
              {.name = "value", .value = "V", .hasRow = false,
               .take = [](Options& o, const std::string& v) -> std::string {
                 // itemAwaitsValue being true guarantees that items has a last element for back()
                 // below.
                 if (!o.itemAwaitsValue) return "--value needs an --item before it";
                 o.items.back().second = v;  // may be empty: an empty receive frequency removes the channel
                 o.itemAwaitsValue = false;
                 return {};
               }},
              {.name = "offset-display", .text = "the transmit column takes a signed offset",
               .take = [](Options& o, const std::string&) { o.offsetDisplay = true; return std::string(); }},
          },
      .check = [](Options& o, const std::vector<std::string>& arguments) -> std::string {
        // A trailing --item without a value is caught here, since no later option can complete it.
        // For example, a final "--item 6" gives "--item 6 has no --value".
        if (o.itemAwaitsValue) return "--item " + std::to_string(o.items.back().first) + " has no --value";
        if (std::string e = TakeDataFile(o, arguments); !e.empty()) return e;
        // 0 is the unset value, since --channel only stores 1..128.
        if (o.channel == 0) return "'edit' needs --channel N";
        if (o.items.empty()) return "'edit' needs at least one --item K --value V";
        return {};
      },
      .run = RunEdit,
  };
  return command;
}

}  // namespace tq::cli
