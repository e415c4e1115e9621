#include "setuptool/core/SetupTexts.h"

#include <array>

namespace tq::setup {
namespace {

struct Pair {
  const char* en;
  const char* zh;
};

constexpr std::array<Pair, static_cast<std::size_t>(Txt::Count_)> kTexts = {{
    {"TQ_318SetO", "TQ_318SetO"},
    {"Radio Type", "机型"},
    {"Frequency", "频段"},
    {"Area Code", "销售区号"},
    {"Serial Number", "序列号"},
    {"Producted Date", "出厂日期"},
    {"Maintained Date", "维修日期"},
    {"Maintained Description", "维修原因"},
    {"Version", "固件版本"},
    {"Manufacture Code", "生产批号"},
    {"User Code", "客户代码"},
    {"Dealer Code", "经销商代码"},
    {"Stock Date", "入库时间"},
    {"Sell Date", "销售时间"},
    {"Seller", "经手人"},
    {"Program PassWord", "写频密码"},
    {"Radio Setting", "机器配置"},
    {"Dealer Information", "经销商信息"},
    {"DTMF", "DTMF"},
    {"Scramber", "扰频"},
    {"Faint", "遥晕"},
    {"Kill", "遥毙"},
    {"Factory", "工厂模式"},
    {"Com Port:", "串口选择:"},
    {"&Read", "读出(&R)"},
    {"&Write", "写入(&W)"},
    {"e&Xit", "退出(&X)"},
    {"&Protect", "密码保护(&P)"},
    {"&MulWrite", "写入多台(&M)"},
    {"Stop &MulWrite", "停止写入多台(&M)"},
    {"Radio Count:", "写入台数："},
    {"Radio No.:", "当前台数："},
    {"Unkown operating system!", "未知操作系统"},
    {"Cannot Open Communication Port.", "不能打开串口。"},
    {"Communication Error!", "通信错误！"},
    {"Read Complete!", "读取完成！"},
    {"Write Complete!", "写入完成！"},
    {"MulWrite Complete!", "批写入完成！"},
    {"Writting Data...", "正在写设置数据..."},
    {"Waitting next...", "请换下一台机器..."},
    {"Protect PassWord Answer Error!", "您没有正确回答密码保护问题！"},
    {"Radio Count must be a number.", "写入台数必须是数字。"},
    {"Protect PassWord", "密码保护"},
    {"Question", "问题"},
    {"Answer", "答案"},
    {"For example,", "例如:"},
    {"Question 4-bit my phone", "问题 我的电话4位尾数"},
    {"Answer 3456", "答案 3456"},
    {"Note:", "注:"},
    {"Question: at most 16 English or 8 Chinese characters",
     "问题不多于16个英文字符或8个中文字符"},
    {"Answer: at most 8 English or 4 Chinese characters", "答案不多于8个英文字符或4个中文字符"},
    {"&OK", "确定(&O)"},
    {"&Cancel", "取消(&C)"},
}};

}  // namespace

int LanguageForLocale(unsigned localeId) { return localeId == 0x0804 ? kChinese : kEnglish; }

const char* Text(Txt id, int language) {
  const auto i = static_cast<std::size_t>(id);
  if (i >= kTexts.size()) return "";
  return language == kChinese ? kTexts[i].zh : kTexts[i].en;
}

}  // namespace tq::setup
