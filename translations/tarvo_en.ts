<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Tarvo 电梯测试
版本 %1</source>
        <translation>Tarvo lift test
Version %1</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>如需帮助，请按F1键</source>
        <translation>For Help, press F1</translation>
    </message>
    <message>
        <source>正在查找采集器: COM%1</source>
        <translation>Looking for the collector: COM%1</translation>
    </message>
    <message>
        <source>将改动保存到 %1？</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>Quorvin电子</source>
        <translation>Quorvin Electronics</translation>
    </message>
    <message>
        <source>大写</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>数字</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>滚动</source>
        <translation>SCRL</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
</context>
<context>
    <name>CommandTable</name>
    <message>
        <source>新建(&amp;New File)	Ctrl+N</source>
        <translation>&amp;New	Ctrl+N</translation>
    </message>
    <message>
        <source>建立新文档
新建</source>
        <translation>Create a new document
New</translation>
    </message>
    <message>
        <source>打开(&amp;Open File)...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>打开一个现有文档
打开</source>
        <translation>Open an existing document
Open</translation>
    </message>
    <message>
        <source>保存(&amp;Save File)	Ctrl+S</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>保存活动文档
保存</source>
        <translation>Save the active document
Save</translation>
    </message>
    <message>
        <source>另存为(Save &amp;As)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>用新名称保存活动文档
另存为</source>
        <translation>Save the active document with a new name
Save As</translation>
    </message>
    <message>
        <source>打印(&amp;Print)...	Ctrl+P</source>
        <translation>&amp;Print...	Ctrl+P</translation>
    </message>
    <message>
        <source>打印活动文档
打印</source>
        <translation>Print the active document
Print</translation>
    </message>
    <message>
        <source>使用当前选项直接打印活动文档
快速打印</source>
        <translation>Print the active document using the current options
Quick Print</translation>
    </message>
    <message>
        <source>打印预览(Print &amp;View)</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>显示整页
打印预览</source>
        <translation>Display full pages
Print Preview</translation>
    </message>
    <message>
        <source>打印设置(Print Set&amp;up)...</source>
        <translation>P&amp;rint Setup...</translation>
    </message>
    <message>
        <source>改变打印机及打印选项
打印设置</source>
        <translation>Change the printer and printing options
Print Setup</translation>
    </message>
    <message>
        <source>最近文件(Resent File)</source>
        <translation>Recent File</translation>
    </message>
    <message>
        <source>打开该文档</source>
        <translation>Open this document</translation>
    </message>
    <message>
        <source>退出(E&amp;xit)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>退出应用程序；提示保存文档
退出</source>
        <translation>Quit the application; prompts to save the document
Exit</translation>
    </message>
    <message>
        <source>撤消(&amp;Undo)	Ctrl+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>撤消最后一步操作
撤消</source>
        <translation>Undo the last action
Undo</translation>
    </message>
    <message>
        <source>删除(Cu&amp;t)	Ctrl+D</source>
        <translation>&amp;Delete Record	Ctrl+D</translation>
    </message>
    <message>
        <source>剪切被选对象并将其置于剪贴板上
剪切</source>
        <translation>Cut the selection and put it on the Clipboard
Cut</translation>
    </message>
    <message>
        <source>复制被选对象并将其置于剪贴板上
复制</source>
        <translation>Copy the selection and put it on the Clipboard
Copy</translation>
    </message>
    <message>
        <source>插入剪贴板内容
粘贴</source>
        <translation>Insert Clipboard contents
Paste</translation>
    </message>
    <message>
        <source>切换到下一个窗格
下一窗格</source>
        <translation>Switch to the next window pane
Next Pane</translation>
    </message>
    <message>
        <source>切换回前一个窗格
前一窗格</source>
        <translation>Switch back to the previous window pane
Previous Pane</translation>
    </message>
    <message>
        <source>工具栏(&amp;Tool Bar)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>显示或隐藏工具栏
显隐工具栏</source>
        <translation>Show or hide the toolbar
Toggle Toolbar</translation>
    </message>
    <message>
        <source>状态栏(&amp;Status Bar)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>显示或隐藏状态栏
显隐状态栏</source>
        <translation>Show or hide the status bar
Toggle Status Bar</translation>
    </message>
    <message>
        <source>运行测量(&amp;Test)</source>
        <translation>Ride &amp;Test</translation>
    </message>
    <message>
        <source>跌落测量(&amp;Fall)</source>
        <translation>Brake &amp;Fall Test</translation>
    </message>
    <message>
        <source>计量(&amp;Calculate)</source>
        <translation>&amp;Calibration</translation>
    </message>
    <message>
        <source>打印当前曲线(Print&amp;Current)</source>
        <translation>Print &amp;Current Curves</translation>
    </message>
    <message>
        <source>打印全部曲线(Print&amp;All)</source>
        <translation>Print &amp;All Curves</translation>
    </message>
    <message>
        <source>打印全部数据(PrintAll&amp;Data)</source>
        <translation>Print All &amp;Data</translation>
    </message>
    <message>
        <source>帮助主题(&amp;Help)...</source>
        <translation>&amp;Help Topics...</translation>
    </message>
    <message>
        <source>列出帮助主题
帮助主题</source>
        <translation>List Help topics
Help Topics</translation>
    </message>
    <message>
        <source>显示帮助
帮助</source>
        <translation>Display help
Help</translation>
    </message>
    <message>
        <source>关于(&amp;About)...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>显示程序信息、版本号和版权
关于</source>
        <translation>Display program information, version number and copyright
About</translation>
    </message>
    <message>
        <source>显示生产单位、产品名称等信息
基本参数</source>
        <translation>Show the maker, the product name and other details
Basic Parameters</translation>
    </message>
    <message>
        <source>准备记录新的试验数据
准备记录</source>
        <translation>Prepare to record new test data
Prepare Recording</translation>
    </message>
    <message>
        <source>开始试验
开始试验</source>
        <translation>Start the test
Start Test</translation>
    </message>
    <message>
        <source>文件(&amp;File)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>编辑(&amp;Edit)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>查看(&amp;View)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>选择(&amp;Option)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>测量模式(&amp;TestType)</source>
        <translation>&amp;Test Type</translation>
    </message>
    <message>
        <source>打印选择(&amp;Print)</source>
        <translation>&amp;Print Choice</translation>
    </message>
    <message>
        <source>串口(&amp;Com)</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>帮助(&amp;Help)</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>FormLayout</name>
    <message>
        <source>试验参数</source>
        <translation>Test parameters</translation>
    </message>
    <message>
        <source>试验质量</source>
        <translation>Load</translation>
    </message>
    <message>
        <source> 出发楼层</source>
        <translation>From floor</translation>
    </message>
    <message>
        <source>目的楼层</source>
        <translation>To floor</translation>
    </message>
    <message>
        <source>试验日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Z轴滤波</source>
        <translation>Z filter</translation>
    </message>
    <message>
        <source>XYZ振动滤波</source>
        <translation>XYZ filter</translation>
    </message>
    <message>
        <source>传感器系数Z</source>
        <translation>Coef. Z</translation>
    </message>
    <message>
        <source>传感器系数X</source>
        <translation>Coef. X</translation>
    </message>
    <message>
        <source>传感器系数Y</source>
        <translation>Coef. Y</translation>
    </message>
    <message>
        <source>重力加速度</source>
        <translation>Gravity</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>型  号:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>制造商:</source>
        <translation>Maker:</translation>
    </message>
    <message>
        <source>试验结果</source>
        <translation>Test results</translation>
    </message>
    <message>
        <source>时间刻度</source>
        <translation>Time scale</translation>
    </message>
    <message>
        <source>下一个时间刻度 (也可点击曲线图上方的刻度)</source>
        <translation>Next time scale (or click the scale at the top of the graph)</translation>
    </message>
    <message>
        <source>向前一格 (也可点击曲线图右边)</source>
        <translation>One column earlier (or click the right edge of the graph)</translation>
    </message>
    <message>
        <source>向后一格 (也可点击曲线图左边)</source>
        <translation>One column later (or click the left edge of the graph)</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>是(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>无法写入文件 %1。</source>
        <translation>Cannot write the file %1.</translation>
    </message>
    <message>
        <source>无法打开打印机。</source>
        <translation>Cannot open the printer.</translation>
    </message>
    <message>
        <source>打印失败。</source>
        <translation>Printing failed.</translation>
    </message>
    <message>
        <source>没有安装打印机。</source>
        <translation>No printer is installed.</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>打印设置</source>
        <translation>Print Setup</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>运行比较(&amp;C)...</source>
        <translation>&amp;Compare Runs...</translation>
    </message>
    <message>
        <source>把多达 8 次运行的曲线叠在一起比较</source>
        <translation>Overlay the curves of up to 8 runs to compare them</translation>
    </message>
    <message>
        <source>标准评定(&amp;D)</source>
        <translation>&amp;Standard Evaluation</translation>
    </message>
    <message>
        <source>显示所示记录的标准评定: 数值、限值和评定</source>
        <translation>Show the standard evaluation of the record shown: values, limits and verdicts</translation>
    </message>
    <message>
        <source>打印标准报告(Print&amp;Standard)</source>
        <translation>Print &amp;Standard Report</translation>
    </message>
    <message>
        <source>打印所示记录的标准评定报告</source>
        <translation>Print the standard evaluation report of the record shown</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>检验档案(&amp;R)...</source>
        <translation>&amp;Register...</translation>
    </message>
    <message>
        <source>电梯、检验和运行的档案; 开始一次检验, 看历年趋势</source>
        <translation>Lifts, their inspections and runs; start an inspection, see the trends over the years</translation>
    </message>
    <message>
        <source>检验档案</source>
        <translation>Register</translation>
    </message>
</context>
<context>
    <name>Register</name>
    <message>
        <source>地址中含有密码。密码从不保存: 请写入 ~/.pgpass 或 PGPASSWORD。</source>
        <translation>The address holds a password. Passwords are never kept: put it in ~/.pgpass or PGPASSWORD.</translation>
    </message>
    <message>
        <source>验收检验</source>
        <translation>Acceptance</translation>
    </message>
    <message>
        <source>定期检验</source>
        <translation>Periodic</translation>
    </message>
    <message>
        <source>修理后检验</source>
        <translation>After repair</translation>
    </message>
    <message>
        <source>其他检验</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>上行运行</source>
        <translation>Ride up</translation>
    </message>
    <message>
        <source>下行运行</source>
        <translation>Ride down</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Ride</translation>
    </message>
    <message>
        <source>安全钳</source>
        <translation>Safety gear</translation>
    </message>
    <message>
        <source>制动器</source>
        <translation>Machine brake</translation>
    </message>
    <message>
        <source>上行超速保护</source>
        <translation>Ascending car overspeed protection</translation>
    </message>
    <message>
        <source>缓冲器</source>
        <translation>Buffers</translation>
    </message>
    <message>
        <source>意外移动保护</source>
        <translation>Unintended movement</translation>
    </message>
    <message>
        <source>(未定)</source>
        <translation>(not given)</translation>
    </message>
    <message>
        <source>(无评定)</source>
        <translation>(no verdict)</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>不适用</source>
        <translation>Not applicable</translation>
    </message>
    <message>
        <source>已完成</source>
        <translation>done</translation>
    </message>
    <message>
        <source>待做</source>
        <translation>pending</translation>
    </message>
    <message>
        <source>无评定</source>
        <translation>No verdict</translation>
    </message>
</context>
<context>
    <name>UserGuide</name>
    <message>
        <source>找不到用户指南 (README.md)。查找过:
%1</source>
        <translation>The user guide (README.md) was not found. Looked in:
%1</translation>
    </message>
    <message>
        <source>没有程序能打开用户指南。它在:
%1</source>
        <translation>No program could open the user guide. It is at:
%1</translation>
    </message>
</context>
<context>
    <name>tarvo::app::CompareCharts</name>
    <message>
        <source>速度 m/s</source>
        <translation>Speed m/s</translation>
    </message>
    <message>
        <source>加速度 Z m/s²</source>
        <translation>Acceleration Z m/s²</translation>
    </message>
    <message>
        <source>加加速度 m/s³</source>
        <translation>Jerk m/s³</translation>
    </message>
    <message>
        <source>振动 Z m/s²</source>
        <translation>Vibration Z m/s²</translation>
    </message>
    <message>
        <source>振动 X m/s²</source>
        <translation>Vibration X m/s²</translation>
    </message>
    <message>
        <source>振动 Y m/s²</source>
        <translation>Vibration Y m/s²</translation>
    </message>
    <message>
        <source>频谱 m/s²</source>
        <translation>Spectrum m/s²</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>加速度</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source>加加速度</source>
        <translation>Jerk</translation>
    </message>
    <message>
        <source>振动 Z</source>
        <translation>Vibration Z</translation>
    </message>
    <message>
        <source>振动 X</source>
        <translation>Vibration X</translation>
    </message>
    <message>
        <source>振动 Y</source>
        <translation>Vibration Y</translation>
    </message>
    <message>
        <source>频率 Hz</source>
        <translation>Frequency Hz</translation>
    </message>
    <message>
        <source>时间 s (自起动)</source>
        <translation>Time s (from start)</translation>
    </message>
    <message>
        <source> (计权)</source>
        <translation> (weighted)</translation>
    </message>
    <message>
        <source>没有可比较的运行</source>
        <translation>No runs to compare</translation>
    </message>
    <message>
        <source>位置 m (行程下端起)</source>
        <translation>Position m (from the bottom of the travel)</translation>
    </message>
    <message>
        <source>最大的五个峰 (Hz, m/s²):&lt;br&gt;</source>
        <translation>The five highest peaks (Hz, m/s²):&lt;br&gt;</translation>
    </message>
    <message>
        <source>光标: t = %1 s, 位置 = %2 m</source>
        <translation>Cursor: t = %1 s, position = %2 m</translation>
    </message>
    <message>
        <source>光标: t = %1 s</source>
        <translation>Cursor: t = %1 s</translation>
    </message>
    <message>
        <source>运行比较</source>
        <translation>Run comparison</translation>
    </message>
    <message>
        <source>计权振动 %1 (%2) m/s²</source>
        <translation>Weighted vibration %1 (%2) m/s²</translation>
    </message>
    <message>
        <source>振动 %1 m/s² (计权与经典, 见图例)</source>
        <translation>Vibration %1 m/s² (weighted and classic, see legend)</translation>
    </message>
    <message>
        <source>振动 %1 m/s² (经典)</source>
        <translation>Vibration %1 m/s² (classic)</translation>
    </message>
    <message>
        <source>[B1, B2] = %1 … %2 s</source>
        <translation>[B1, B2] = %1 … %2 s</translation>
    </message>
    <message>
        <source>整个记录 %1 … %2 s</source>
        <translation>Whole record %1 … %2 s</translation>
    </message>
    <message>
        <source>无法写入文件 %1。</source>
        <translation>Cannot write the file %1.</translation>
    </message>
    <message>
        <source>%1 记录 %2</source>
        <translation>%1 record %2</translation>
    </message>
    <message>
        <source>制动运行 (虚线)</source>
        <translation>Brake runs (dashed)</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Rides</translation>
    </message>
    <message>
        <source>频谱 %1 m/s², [B1, B2]</source>
        <translation>Spectrum %1 m/s², [B1, B2]</translation>
    </message>
    <message>
        <source>频谱 %1 m/s², %2 … %3 s</source>
        <translation>Spectrum %1 m/s², %2 … %3 s</translation>
    </message>
</context>
<context>
    <name>tarvo::app::CompareWindow</name>
    <message>
        <source>运行比较</source>
        <translation>Run comparison</translation>
    </message>
    <message>
        <source>比较</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>添加文件...</source>
        <translation>Add files...</translation>
    </message>
    <message>
        <source>添加本文档记录...</source>
        <translation>Add records of this document...</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source> 时间偏移 s: </source>
        <translation> Time offset s: </translation>
    </message>
    <message>
        <source>振动对位置</source>
        <translation>Vibration over position</translation>
    </message>
    <message>
        <source>复位缩放</source>
        <translation>Reset zoom</translation>
    </message>
    <message>
        <source> 频谱: </source>
        <translation> Spectrum: </translation>
    </message>
    <message>
        <source>导出 PNG...</source>
        <translation>Export PNG...</translation>
    </message>
    <message>
        <source>导出 SVG...</source>
        <translation>Export SVG...</translation>
    </message>
    <message>
        <source>打印...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>没有打开的文档</source>
        <translation>No document is open</translation>
    </message>
    <message>
        <source>添加文件</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>记录 (如 1,3; 空为全部):</source>
        <translation>Records (e.g. 1,3; empty for all):</translation>
    </message>
    <message>
        <source>记录号应为从 1 起的数字, 以逗号分开</source>
        <translation>Record numbers are numbers from 1, separated by commas</translation>
    </message>
    <message>
        <source>添加本文档记录</source>
        <translation>Add records of this document</translation>
    </message>
    <message>
        <source>记录 (如 1,3):</source>
        <translation>Records (e.g. 1,3):</translation>
    </message>
    <message>
        <source>导出 PNG</source>
        <translation>Export PNG</translation>
    </message>
    <message>
        <source>导出 SVG</source>
        <translation>Export SVG</translation>
    </message>
    <message>
        <source>打印预览...</source>
        <translation>Print Preview...</translation>
    </message>
    <message>
        <source>%1  %2  %3</source>
        <translation>%1  %2  %3</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
</context>
<context>
    <name>tarvo::app::ImportDialog</name>
    <message>
        <source>导入记录</source>
        <translation>Import a recording</translation>
    </message>
    <message>
        <source>运行测量</source>
        <translation>Ride test</translation>
    </message>
    <message>
        <source>跌落测量</source>
        <translation>Brake test</translation>
    </message>
    <message>
        <source>从</source>
        <translation>From</translation>
    </message>
    <message>
        <source>到</source>
        <translation>To</translation>
    </message>
    <message>
        <source>测量模式</source>
        <translation>Test mode</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>一条记录最长 %1 s; 请缩短区间。</source>
        <translation>A record holds at most %1 s; shorten the span.</translation>
    </message>
    <message>
        <source>区间至少要 %1 s。</source>
        <translation>The span must be at least %1 s long.</translation>
    </message>
    <message>
        <source>保留 %1 s 到 %2 s (%3 s); 前后应各有静止的一段。</source>
        <translation>Keeping %1 s to %2 s (%3 s); leave some rest before and after the ride.</translation>
    </message>
    <message>
        <source>表头</source>
        <translation>header</translation>
    </message>
    <message>
        <source>指定</source>
        <translation>given</translation>
    </message>
    <message>
        <source>静止时的重力</source>
        <translation>gravity at rest</translation>
    </message>
    <message>
        <source>低频运动最大</source>
        <translation>largest slow motion</translation>
    </message>
    <message>
        <source>运动大小</source>
        <translation>size of the motion</translation>
    </message>
    <message>
        <source>静止水平</source>
        <translation>rest level</translation>
    </message>
    <message>
        <source>单位: %1 (%2); 重力: %3 (%4); 轴: %5 (%6)</source>
        <translation>Unit: %1 (%2); gravity: %3 (%4); axes: %5 (%6)</translation>
    </message>
    <message>
        <source>含</source>
        <translation>included</translation>
    </message>
    <message>
        <source>不含</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>采样率 %1 /s, 时间抖动 %2 ms; 导入后为 800 /s。</source>
        <translation>Sample rate %1 /s, time-stamp jitter %2 ms; imported at 800 /s.</translation>
    </message>
    <message>
        <source>超过 0.2 s 的间断 (以直线连接):</source>
        <translation>Gaps longer than 0.2 s (bridged by straight lines):</translation>
    </message>
    <message>
        <source>导入(&amp;Import)...</source>
        <translation>&amp;Import...</translation>
    </message>
    <message>
        <source>把手机或记录仪的加速度 CSV 文件导入为一条记录</source>
        <translation>Import a phone&apos;s or a data logger&apos;s acceleration CSV file as a record</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv *.txt);;所有文件 (*)</source>
        <translation>CSV files (*.csv *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>无法导入 %1:
%2</source>
        <translation>Cannot import %1:
%2</translation>
    </message>
</context>
<context>
    <name>tarvo::app::InspectionSession</name>
    <message>
        <source>检验: %1 %2 %3</source>
        <translation>Inspection: %1 %2 %3</translation>
    </message>
    <message>
        <source>无法保存文档, 运行未登记: %1</source>
        <translation>Cannot save the document; the run was not registered: %1</translation>
    </message>
    <message>
        <source>没有进行中的检验</source>
        <translation>No inspection in progress</translation>
    </message>
    <message>
        <source>运行未能登记: %1</source>
        <translation>The run could not be registered: %1</translation>
    </message>
    <message>
        <source>%1 次运行已登记到检验 (%2)</source>
        <translation>%1 run(s) registered into the inspection (%2)</translation>
    </message>
</context>
<context>
    <name>tarvo::app::RegisterSettingsDialog</name>
    <message>
        <source>检验档案设置</source>
        <translation>Register settings</translation>
    </message>
    <message>
        <source>检验档案</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>SQLite 文件路径, 或 PostgreSQL 地址 (postgresql://主机/数据库)。密码不保存在这里: 请用 ~/.pgpass 或 PGPASSWORD。</source>
        <translation>The path of an SQLite file, or a PostgreSQL address (postgresql://host/database). Passwords are not kept here: use ~/.pgpass or PGPASSWORD.</translation>
    </message>
    <message>
        <source>连接测试</source>
        <translation>Test connection</translation>
    </message>
    <message>
        <source>各种检验的试验计划</source>
        <translation>Test plan of each kind of inspection</translation>
    </message>
    <message>
        <source>可用的试验: %1</source>
        <translation>Tests a plan may hold: %1</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>可以使用</source>
        <translation>Usable</translation>
    </message>
    <message>
        <source>没有服务器</source>
        <translation>No server</translation>
    </message>
    <message>
        <source>连接被拒绝</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>密码错误或缺少密码</source>
        <translation>Wrong or missing password</translation>
    </message>
    <message>
        <source>没有该数据库</source>
        <translation>No such database</translation>
    </message>
    <message>
        <source>地址中含有密码</source>
        <translation>The address holds a password</translation>
    </message>
    <message>
        <source>不是检验档案</source>
        <translation>Not a register</translation>
    </message>
    <message>
        <source>由更新版本的程序写入, 只能读取</source>
        <translation>Written by a newer program, read-only</translation>
    </message>
    <message>
        <source>无法使用</source>
        <translation>Cannot be used</translation>
    </message>
    <message>
        <source>%1 的试验计划有误: %2</source>
        <translation>The test plan of %1 is wrong: %2</translation>
    </message>
</context>
<context>
    <name>tarvo::app::RegisterWindow</name>
    <message>
        <source>检验档案</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>没有进行中的检验</source>
        <translation>No inspection in progress</translation>
    </message>
    <message>
        <source>搜索: 注册代码、地点、使用单位、制造单位...</source>
        <translation>Search: registration code, site, owner, maker...</translation>
    </message>
    <message>
        <source>注册代码</source>
        <translation>Registration code</translation>
    </message>
    <message>
        <source>地点</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>额定速度</source>
        <translation>Rated speed</translation>
    </message>
    <message>
        <source>上次检验</source>
        <translation>Last inspection</translation>
    </message>
    <message>
        <source>上次结论</source>
        <translation>Last result</translation>
    </message>
    <message>
        <source>新建电梯</source>
        <translation>New lift</translation>
    </message>
    <message>
        <source>检验档案设置...</source>
        <translation>Register settings...</translation>
    </message>
    <message>
        <source>注册代码:</source>
        <translation>Registration code:</translation>
    </message>
    <message>
        <source>地点:</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>楼宇:</source>
        <translation>Building:</translation>
    </message>
    <message>
        <source>使用单位:</source>
        <translation>Owner:</translation>
    </message>
    <message>
        <source>制造单位:</source>
        <translation>Maker:</translation>
    </message>
    <message>
        <source>型号:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>额定速度 (m/s):</source>
        <translation>Rated speed (m/s):</translation>
    </message>
    <message>
        <source>额定载重 (kg):</source>
        <translation>Rated load (kg):</translation>
    </message>
    <message>
        <source>层站数:</source>
        <translation>Floors:</translation>
    </message>
    <message>
        <source>投入使用年份:</source>
        <translation>Year of commissioning:</translation>
    </message>
    <message>
        <source>规则集:</source>
        <translation>Rule set:</translation>
    </message>
    <message>
        <source>(未填)</source>
        <translation>(not entered)</translation>
    </message>
    <message>
        <source>曳引</source>
        <translation>Traction</translation>
    </message>
    <message>
        <source>液压</source>
        <translation>Hydraulic</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>保存电梯</source>
        <translation>Save lift</translation>
    </message>
    <message>
        <source>电梯</source>
        <translation>Lift</translation>
    </message>
    <message>
        <source>检验员</source>
        <translation>Inspector</translation>
    </message>
    <message>
        <source>新建检验</source>
        <translation>New inspection</translation>
    </message>
    <message>
        <source>日期:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>种类</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>设为当前检验</source>
        <translation>Make active</translation>
    </message>
    <message>
        <source>结束当前检验</source>
        <translation>End active inspection</translation>
    </message>
    <message>
        <source>比较两次检验...</source>
        <translation>Compare two inspections...</translation>
    </message>
    <message>
        <source>选中两次检验, 把它们的运行叠在一起比较</source>
        <translation>Select two inspections to overlay their runs</translation>
    </message>
    <message>
        <source>打印检验报告</source>
        <translation>Print inspection report</translation>
    </message>
    <message>
        <source>预览检验报告</source>
        <translation>Preview inspection report</translation>
    </message>
    <message>
        <source>请先选择一次检验</source>
        <translation>Select an inspection first</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>试验目的</source>
        <translation>Test purpose</translation>
    </message>
    <message>
        <source>移到该检验</source>
        <translation>Move to this inspection</translation>
    </message>
    <message>
        <source>从检验中移除</source>
        <translation>Remove from the inspection</translation>
    </message>
    <message>
        <source>只从检验档案中移除; .lif 文件中的记录保留</source>
        <translation>Removed from the register only; the record stays in its .lif file</translation>
    </message>
    <message>
        <source>下次记录的试验目的:</source>
        <translation>Purpose of the next run:</translation>
    </message>
    <message>
        <source>试验计划:</source>
        <translation>Test plan:</translation>
    </message>
    <message>
        <source>检验</source>
        <translation>Inspections</translation>
    </message>
    <message>
        <source>所有试验目的</source>
        <translation>All purposes</translation>
    </message>
    <message>
        <source>参数:</source>
        <translation>Figure:</translation>
    </message>
    <message>
        <source>点击一个点, 在主窗口中打开该次运行</source>
        <translation>Click a point to open its run in the main window</translation>
    </message>
    <message>
        <source>趋势</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>输入新电梯的注册代码和参数, 然后按 &quot;保存电梯&quot;</source>
        <translation>Enter the new lift&apos;s registration code and values, then press &quot;Save lift&quot;</translation>
    </message>
    <message>
        <source>注册代码不能为空</source>
        <translation>The registration code cannot be empty</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 不是有效的数值: 电梯未保存</source>
        <translation>&quot;%1&quot; is not a valid number: the lift was not saved</translation>
    </message>
    <message>
        <source>电梯 %1 已加入检验档案</source>
        <translation>Lift %1 added to the register</translation>
    </message>
    <message>
        <source>电梯 %1 已保存</source>
        <translation>Lift %1 saved</translation>
    </message>
    <message>
        <source> (当前)</source>
        <translation> (active)</translation>
    </message>
    <message>
        <source>移到: %1 %2</source>
        <translation>Move to: %1 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>请先选择或新建一台电梯</source>
        <translation>Select or enter a lift first</translation>
    </message>
    <message>
        <source>检验已开始: 现在记录的每次运行都登记到 %1</source>
        <translation>Inspection started: every run recorded now is registered into %1</translation>
    </message>
    <message>
        <source>当前检验: %1</source>
        <translation>Active inspection: %1</translation>
    </message>
    <message>
        <source>请先选择一次运行和目标检验</source>
        <translation>Select a run and the inspection to move it to first</translation>
    </message>
    <message>
        <source>运行已移动</source>
        <translation>Run moved</translation>
    </message>
    <message>
        <source>请先选择一次运行</source>
        <translation>Select a run first</translation>
    </message>
    <message>
        <source>运行已从检验中移除 (%1 中的记录保留)</source>
        <translation>Run removed from the inspection (its record stays in %1)</translation>
    </message>
    <message>
        <source>请选中两次检验 (按住 Ctrl 点击)</source>
        <translation>Select two inspections (Ctrl+click)</translation>
    </message>
    <message>
        <source>比较窗口最多显示 8 次运行</source>
        <translation>The comparison window shows 8 runs at most</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>双击修改</source>
        <translation>Double-click to change</translation>
    </message>
    <message>
        <source>已保存 %1 的检验员和备注</source>
        <translation>Saved the inspector and notes of %1</translation>
    </message>
</context>
<context>
    <name>tarvo::app::StandardView</name>
    <message>
        <source>标准评定</source>
        <translation>Standard Evaluation</translation>
    </message>
    <message>
        <source>未输入</source>
        <translation>not entered</translation>
    </message>
    <message>
        <source>额定速度 (m/s):</source>
        <translation>Rated speed (m/s):</translation>
    </message>
    <message>
        <source>额定载重 (kg):</source>
        <translation>Rated load (kg):</translation>
    </message>
    <message>
        <source>规则集:</source>
        <translation>Rule set:</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>限值</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>评定</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>来源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>默认 (%1)</source>
        <translation>Default (%1)</translation>
    </message>
    <message>
        <source>无法保存电梯参数: %1</source>
        <translation>Cannot save the lift values: %1</translation>
    </message>
    <message>
        <source>没有显示已存的记录</source>
        <translation>No stored record is shown</translation>
    </message>
    <message>
        <source>规则集中没有此项的限值</source>
        <translation>The rule set has no limit for this figure</translation>
    </message>
    <message>
        <source>记录 %1, %2</source>
        <translation>Record %1, %2</translation>
    </message>
    <message>
        <source>无标准评定: %1</source>
        <translation>No standard evaluation: %1</translation>
    </message>
    <message>
        <source>没有评定: %1</source>
        <translation>No evaluation: %1</translation>
    </message>
    <message>
        <source>规则集: %1</source>
        <translation>Rule set: %1</translation>
    </message>
    <message>
        <source>方法: %1</source>
        <translation>Method: %1</translation>
    </message>
    <message>
        <source>在曲线图上画出运行记录的这条标准曲线</source>
        <translation>Draw this standard curve of a ride record over the graph</translation>
    </message>
    <message>
        <source>曲线:</source>
        <translation>Curves:</translation>
    </message>
    <message>
        <source>导入自 %1: 每秒 %2 个采样, 时间抖动 %3 ms</source>
        <translation>Imported from %1: %2 samples/s, time-stamp jitter %3 ms</translation>
    </message>
</context>
<context>
    <name>tarvo::app::TrendChart</name>
    <message>
        <source>%1 记录 %2
%3: %4 (%5)</source>
        <translation>%1 record %2
%3: %4 (%5)</translation>
    </message>
    <message>
        <source>限值 %1</source>
        <translation>Limit %1</translation>
    </message>
</context>
</TS>
