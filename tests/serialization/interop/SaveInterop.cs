// A peer for the game's save files built on the runtime's own BinaryFormatter. Compiled with
// `mcs -out:RewindGame.exe SaveInterop.cs` so that its assembly is named like the game's script
// assembly, which the files name in their library record.
//
//   mono RewindGame.exe write progress|comfort FILE [member=value ...]
//       writes the fresh-start record with the given changes
//   mono RewindGame.exe show FILE
//       reads FILE and prints it as the savefile tool's `show` does, byte for byte
//
// Changes use the savefile tool's syntax: `name=value`, `name[i]=value`, `name=[v, v, ...]`,
// `gameHighScores=null`; strings are raw text.

using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class HintSystem {
  [Serializable]
  public class PlayerData {
    public string sceneAtQuit;
    public bool gameComplete;
    public bool[] taskComplete;
    public int[] gameHighScores;
    public int hintTracker;
    public int littleBHighScore;
    public bool[] pieceTracker;
    public bool[] tapeTracker;
    public bool[] hatTracker;
    public bool messageFromOrvex;
    public float versionNumber;
    public float arcadeVolume;
  }
}

[Serializable]
public class LocomotionManager {
  [Serializable]
  public class PlayerData {
    public float arcadeVolume;
    public float versionNumber;
    public bool smoothLocomotion;
    public bool smoothLeft;
    public float maxTurnSpeed;
    public float maxLocoSpeed;
    public float snapDegrees;
    public bool smoothTurning;
  }
}

public static class SaveInterop {
  static readonly string[] ProgressOrder = {
    "sceneAtQuit", "gameComplete", "taskComplete", "gameHighScores", "hintTracker",
    "littleBHighScore", "pieceTracker", "tapeTracker", "hatTracker", "messageFromOrvex",
    "versionNumber", "arcadeVolume"
  };
  static readonly string[] ComfortOrder = {
    "arcadeVolume", "versionNumber", "smoothLocomotion", "smoothLeft", "maxTurnSpeed",
    "maxLocoSpeed", "snapDegrees", "smoothTurning"
  };
  static readonly CultureInfo Invariant = CultureInfo.InvariantCulture;

  class UsageException : Exception {
    public UsageException(string message) : base(message) {}
  }

  public static int Main(string[] args) {
    try {
      if (args.Length >= 3 && args[0] == "write") return Write(args);
      if (args.Length == 2 && args[0] == "show") return Show(args[1]);
      throw new UsageException(
          "usage: write progress|comfort FILE [member=value ...] | show FILE");
    } catch (UsageException e) {
      Console.Error.WriteLine("SaveInterop: " + e.Message);
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine("SaveInterop: " + e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }

  static object FreshProgress() {
    return new HintSystem.PlayerData {
      sceneAtQuit = "None", taskComplete = new bool[22], gameHighScores = new int[] { 0, 10 },
      pieceTracker = new bool[43], tapeTracker = new bool[6], hatTracker = new bool[3],
      versionNumber = 1.2f, arcadeVolume = 0.1f
    };
  }

  static object FreshComfort() {
    return new LocomotionManager.PlayerData {
      arcadeVolume = 0.1f, versionNumber = 1f, smoothLeft = true, maxTurnSpeed = 30f,
      maxLocoSpeed = 2.5f, snapDegrees = 45f
    };
  }

  static int Write(string[] args) {
    object record;
    if (args[1] == "progress") record = FreshProgress();
    else if (args[1] == "comfort") record = FreshComfort();
    else throw new UsageException("unknown record kind '" + args[1] + "'");
    for (int i = 3; i < args.Length; ++i) Assign(record, args[i]);
    using (var file = File.Create(args[2])) new BinaryFormatter().Serialize(file, record);
    return 0;
  }

  static void Assign(object record, string assignment) {
    int equals = assignment.IndexOf('=');
    if (equals <= 0) throw new UsageException("'" + assignment + "' is not member=value");
    string target = assignment.Substring(0, equals);
    string text = assignment.Substring(equals + 1);
    bool indexed = false;
    int index = 0;
    int bracket = target.IndexOf('[');
    if (bracket > 0 && target.EndsWith("]")) {
      indexed = true;
      index = int.Parse(target.Substring(bracket + 1, target.Length - bracket - 2),
                        NumberStyles.None, Invariant);
      target = target.Substring(0, bracket);
    }
    FieldInfo field = record.GetType().GetField(target);
    if (field == null) throw new UsageException("no member '" + target + "'");
    Type type = field.FieldType;
    if (indexed) {
      var array = (Array)field.GetValue(record);
      array.SetValue(ParseScalar(type.GetElementType(), text), index);
    } else if (type.IsArray) {
      field.SetValue(record, text == "null" ? null : ParseArray(type.GetElementType(), text));
    } else {
      field.SetValue(record, type == typeof(string) ? text : ParseScalar(type, text));
    }
  }

  static Array ParseArray(Type element, string text) {
    text = text.Trim();
    if (!text.StartsWith("[") || !text.EndsWith("]")) {
      throw new UsageException("'" + text + "' is not an array");
    }
    string inner = text.Substring(1, text.Length - 2).Trim();
    string[] items = inner.Length == 0 ? new string[0] : inner.Split(',');
    Array array = Array.CreateInstance(element, items.Length);
    for (int i = 0; i < items.Length; ++i) array.SetValue(ParseScalar(element, items[i].Trim()), i);
    return array;
  }

  static object ParseScalar(Type type, string text) {
    if (type == typeof(bool)) {
      if (text == "true") return true;
      if (text == "false") return false;
    } else if (type == typeof(int)) {
      return int.Parse(text, NumberStyles.AllowLeadingSign, Invariant);
    } else if (type == typeof(float)) {
      if (text == "NaN") return float.NaN;
      if (text == "Infinity") return float.PositiveInfinity;
      if (text == "-Infinity") return float.NegativeInfinity;
      return float.Parse(text, NumberStyles.Float, Invariant);
    }
    throw new UsageException("'" + text + "' is not a " + type.Name);
  }

  static int Show(string path) {
    object record;
    using (var file = File.OpenRead(path)) record = new BinaryFormatter().Deserialize(file);
    string[] order;
    if (record is HintSystem.PlayerData) order = ProgressOrder;
    else if (record is LocomotionManager.PlayerData) order = ComfortOrder;
    else throw new Exception("unexpected record type " + record.GetType().FullName);

    var json = new StringBuilder();
    json.Append("{\n  \"class\": ").Append(Quote(record.GetType().FullName));
    json.Append(",\n  \"members\": {\n");
    for (int i = 0; i < order.Length; ++i) {
      object value = record.GetType().GetField(order[i]).GetValue(record);
      json.Append("    ").Append(Quote(order[i])).Append(": ").Append(Format(value));
      json.Append(i + 1 < order.Length ? ",\n" : "\n");
    }
    json.Append("  }\n}\n");
    byte[] bytes = new UTF8Encoding(false).GetBytes(json.ToString());
    using (var output = Console.OpenStandardOutput()) output.Write(bytes, 0, bytes.Length);
    return 0;
  }

  static string Format(object value) {
    if (value == null) return "null";
    if (value is string) return Quote((string)value);
    if (value is bool) return (bool)value ? "true" : "false";
    if (value is int) return ((int)value).ToString(Invariant);
    if (value is float) return FormatFloat((float)value);
    var array = (Array)value;
    var parts = new List<string>();
    foreach (object element in array) parts.Add(Format(element));
    return "[" + string.Join(", ", parts) + "]";
  }

  static string Quote(string text) {
    var quoted = new StringBuilder("\"");
    foreach (char c in text) {
      if (c == '"') quoted.Append("\\\"");
      else if (c == '\\') quoted.Append("\\\\");
      else if (c < 0x20) quoted.Append("\\u").Append(((int)c).ToString("x4", Invariant));
      else quoted.Append(c);
    }
    return quoted.Append('"').ToString();
  }

  // The shortest text that reads back as the same float, laid out as C++'s std::to_chars does
  // without a format: fixed or scientific, whichever is shorter, fixed on a tie.
  static string FormatFloat(float value) {
    if (float.IsNaN(value)) return "\"NaN\"";
    if (float.IsPositiveInfinity(value)) return "\"Infinity\"";
    if (float.IsNegativeInfinity(value)) return "\"-Infinity\"";
    bool negative = BitConverter.ToInt32(BitConverter.GetBytes(value), 0) < 0;
    string sign = negative ? "-" : "";
    if (value == 0) return sign + "0";
    float magnitude = Math.Abs(value);
    string digits = null;
    int exponent = 0;
    for (int precision = 1; precision <= 9; ++precision) {
      string scientific = magnitude.ToString("E" + (precision - 1), Invariant);
      if (float.Parse(scientific, NumberStyles.Float, Invariant) != magnitude) continue;
      int e = scientific.IndexOf('E');
      digits = scientific.Substring(0, e).Replace(".", "");
      exponent = int.Parse(scientific.Substring(e + 1), NumberStyles.AllowLeadingSign, Invariant);
      break;
    }
    int count = digits.Length;
    string sci = digits.Substring(0, 1) + (count > 1 ? "." + digits.Substring(1) : "") + "e" +
                 (exponent < 0 ? "-" : "+") + Math.Abs(exponent).ToString("00", Invariant);
    string fixedText;
    if (exponent >= 18) {
      // Longer than scientific in any case; only the length matters.
      fixedText = digits.PadRight(exponent + 1, '0');
    } else if (exponent >= count - 1) {
      // A whole number: printed exactly, as C++ does.
      fixedText = ((long)magnitude).ToString(Invariant);
    } else if (exponent >= 0) {
      fixedText = digits.Substring(0, exponent + 1) + "." + digits.Substring(exponent + 1);
    } else {
      fixedText = "0." + new string('0', -exponent - 1) + digits;
    }
    return sign + (fixedText.Length <= sci.Length ? fixedText : sci);
  }
}
